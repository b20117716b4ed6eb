#!/usr/bin/env bash
# Example: a Slurm job array that makes the cards of one names list as 4
# tasks. Task i runs shard i of 4; Slurm sets SLURM_ARRAY_TASK_ID (0..3).
# The list and the cards live on a file system every node sees, and
# greetcard-render must be on the nodes' PATH. Adjust the counts and paths
# before use:
#   sbatch deploy/cards-array.sbatch
#SBATCH --job-name=greetcards
#SBATCH --array=0-3
#SBATCH --cpus-per-task=1
#SBATCH --mem=128M
#SBATCH --requeue
set -euo pipefail
mkdir -p cards
# --skip-existing: a requeued task only makes what is missing.
exec greetcard-render --names names.txt -d cards --shard "${SLURM_ARRAY_TASK_ID}/4" \
  --skip-existing -q
