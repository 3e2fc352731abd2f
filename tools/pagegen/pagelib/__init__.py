"""Turns the issue's readable content into page line records (text, colour, font and rule codes)."""
