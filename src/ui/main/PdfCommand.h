#pragma once

class CommandLine;
struct Platform;

// "lomvida --pdf FILE [--user NAME] [--year YYYY] [--view pracovni|nepretrzity]": the
// printed page of a user's year as a PDF file, without a window. It only reads the data.
// Needs a QGuiApplication (fonts). Messages go to standard error; the exit status.
int runPdfCommand(const CommandLine& commandLine, Platform& platform);
