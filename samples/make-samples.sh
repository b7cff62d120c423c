#!/usr/bin/env bash
# Regenerates the sample track files with orvitel-track:
#   samples/make-samples.sh build/default/tools/orvitel-track/orvitel-track
# Ten minutes of driving around the start of CAM2_240517_134501_250.avi, and
# a few samples in the day files before and after it.
set -euo pipefail
tool=$1
cd "$(dirname "$0")"
rm -rf track
mkdir track
"$tool" drive track/ 2024-05-16T23:59:30.400 40
"$tool" drive track/ 2024-05-17T13:40:00.400 600
"$tool" drive track/ 2024-05-18T00:00:00.400 5
