// issue_lib.cpp - anchor of the issue library (the start-up and loops live beside it).
