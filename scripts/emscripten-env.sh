# Sourced by the scripts that build with Debian's emscripten (build-web.sh,
# text-libs.sh), from the repository's root, after emscripten and
# node-acorn are installed.

# Debian's emscripten runs its JavaScript tools on the system node, which
# finds acorn only in the folder where Debian keeps node modules.
acorn_dir=$(dpkg -L node-acorn | awk '/\/acorn$/ && !found {print; found = 1}')
export NODE_PATH="$(dirname "$acorn_dir")${NODE_PATH:+:$NODE_PATH}"

# The package ships its system libraries prebuilt in a frozen cache, so the
# build needs no network. Should a library it needs be missing there, a
# private cache in build-web/ builds it from the sources the package ships.
if [[ -d build-web/emcache ]]; then
  export EM_CACHE="$PWD/build-web/emcache" EM_FROZEN_CACHE=""
else
  em_probe=$(mktemp -d)
  printf '#include <string>\nint main(){try{throw 1;}catch(int){}return std::string("a").size()-1;}\n' \
    >"$em_probe/probe.cpp"
  if ! em++ -fexceptions -sDISABLE_EXCEPTION_CATCHING=0 -sENVIRONMENT=worker "$em_probe/probe.cpp" \
        -o "$em_probe/probe.js" >"$em_probe/log" 2>&1; then
    echo "The shipped emscripten cache lacks a library; building it into build-web/emcache"
    mkdir -p build-web
    cp -r /usr/share/emscripten/cache build-web/emcache
    export EM_CACHE="$PWD/build-web/emcache" EM_FROZEN_CACHE=""
  fi
  rm -rf "$em_probe"
  unset em_probe
fi
unset acorn_dir
