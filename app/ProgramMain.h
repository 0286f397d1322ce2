#pragma once

#include <functional>

class CScreenOCRApp;

/// The whole program behind main(): the thread limit, the command line, the display check
/// and the application's run. prepare, when given, sees the application before it runs;
/// only the whole-program tests' own build of the program passes one.
int ProgramMain(int argc, char** argv, const std::function<void(CScreenOCRApp&)>& prepare = {});
