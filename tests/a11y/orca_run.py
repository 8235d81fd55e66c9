#!/usr/bin/python3
"""Starts Orca for one test: its debug log line by line to a file of the
test's own, and blind to every other Orca of the same user, which it would
otherwise refuse to start beside (or, with --replace, kill).

usage: orca_run.py DEBUG_FILE [orca options...]"""
import importlib.machinery
import importlib.util
import sys

from orca import debug, settings

# No echo of every key: the test walks the cursor by hundreds of presses.
settings.enableKeyEcho = False

# Line-buffered, so that the test reads each utterance while Orca runs.
debug.debugLevel = debug.LEVEL_INFO
debug.debugFile = open(sys.argv[1], "w", buffering=1, encoding="utf-8")

loader = importlib.machinery.SourceFileLoader("orca_launcher", "/usr/bin/orca")
spec = importlib.util.spec_from_loader("orca_launcher", loader)
launcher = importlib.util.module_from_spec(spec)
loader.exec_module(launcher)
# Orca finds "other Orcas" with `pgrep -x orca` and renames itself to match:
# under its interpreter's name and with no search, this one neither sees nor
# is seen by the Orcas of tests running beside it.
launcher.otherOrcas = lambda: []
launcher.setProcessName = lambda name: None

sys.argv = ["orca"] + sys.argv[2:]
sys.exit(launcher.main())
