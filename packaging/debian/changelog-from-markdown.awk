# CHANGELOG.md (Keep a Changelog) as a Debian changelog: one entry per
# released version, newest first, each bullet an item wrapped at 78
# columns. The dates become midnight UTC of the day written.
#   awk -v maintainer="NAME <MAIL>" -f changelog-from-markdown.awk CHANGELOG.md
# The caller turns each "@DATE yyyy-mm-dd@" into an RFC 2822 date.

function flush_item() {
  if (item == "") return
  gsub(/`/, "", item)
  n = split(item, words, " ")
  line = "  *"
  for (k = 1; k <= n; k++) {
    if (length(line) + 1 + length(words[k]) > 78) {
      print line
      line = "   "
    }
    line = line " " words[k]
  }
  print line
  item = ""
}

function end_entry() {
  flush_item()
  if (in_entry) printf "\n -- %s  @DATE %s@\n", maintainer, date
  in_entry = 0
}

/^## \[/ {
  end_entry()
  version = $2
  gsub(/[\[\]]/, "", version)
  if (version == "Unreleased") next
  date = $4
  if (printed) print ""
  printf "greetcard (%s) unstable; urgency=medium\n\n", version
  in_entry = 1
  printed = 1
  next
}
!in_entry { next }
/^- / { flush_item(); item = substr($0, 3); next }
/^  [^ ]/ && item != "" { sub(/^ +/, ""); item = item " " $0; next }
{ flush_item() }
END { end_entry() }
