#!/usr/bin/env bash
# Installs what is missing, builds Quorvel with AddressSanitizer and
# UndefinedBehaviorSanitizer and runs every test, then builds the optimised
# program too: both builds treat a warning in our own code as an error (the
# optimiser finds warnings the debug build does not).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=ON -DQV_WERROR=ON >/dev/null
cmake --build build-test -j"$(nproc)"
ctest --test-dir build-test --output-on-failure -j"$(nproc)" --timeout 600
cmake -S . -B build-release -DCMAKE_BUILD_TYPE=Release -DQV_WERROR=ON -DQV_TESTS=OFF >/dev/null
cmake --build build-release -j"$(nproc)"
