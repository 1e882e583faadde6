/*
 * Flushes the C output streams, then calls a hook on the page's Module object if the page defined
 * one; outside Emscripten builds only the flush happens.
 */
#include "apps/runner/WebPage.h"

#include <cstdio>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

void WebPage::ReportExit(int code) {
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.runnerExit) Module.runnerExit($0); }, code);
#else
    (void)code;
#endif
}

void WebPage::Restart(int scriptLine) {
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef __EMSCRIPTEN__
    EM_ASM({ if (Module.runnerRestart) Module.runnerRestart($0); }, scriptLine);
#else
    (void)scriptLine;
#endif
}
