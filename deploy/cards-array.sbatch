#!/usr/bin/env bash
# A Slurm job array that makes the cards of one names list in 4 shards.
# Submit it from a folder that holds names.txt, on a file system every node
# sees; the cards go to cards/ in that folder. greetcard-render must be on
# the nodes' PATH (sbatch passes on the submitting shell's PATH).
#
#   sbatch --wait deploy/cards-array.sbatch             # every shard; exits with the worst task's status
#   sbatch --wait --array=2 deploy/cards-array.sbatch   # shard 2 again, alone: makes only its missing cards
#
# Task K makes shard K of `shards` below, whatever the array's size, so a task
# submitted again alone makes the same cards. To change the count, change
# `shards` and the --array line (0 to shards-1) together.
#
# Memory: each task reads the whole list and remembers every distinct name
# once (a repeat belongs to its first line's shard), and each name's file:
# about 100 MB per million names, on top of about 12 MB for the card in hand
# (measured, docs/batch.md). 1G is enough for lists of up to 10 million names.
#SBATCH --job-name=greetcards
#SBATCH --array=0-3
#SBATCH --cpus-per-task=1
#SBATCH --mem=1G
#SBATCH --requeue
set -euo pipefail
shards=4
mkdir -p cards
# -j: the cores Slurm gave the task (by default the program uses every core
# of the node). --skip-existing: a requeued or resubmitted task makes only
# what is missing.
exec greetcard-render --names names.txt -d cards --shard "${SLURM_ARRAY_TASK_ID}/${shards}" \
  -j "${SLURM_CPUS_PER_TASK:-1}" --skip-existing -q
