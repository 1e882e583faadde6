/*
 * Forwards flushes to a JavaScript hook on Emscripten's Module object.
 */
#include "platform/data/BrowserStorage.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine {

void BrowserStorage::Flush() {
#ifdef __EMSCRIPTEN__
    // If the page defines no hook, nothing is called or reported.
    EM_ASM({
        if (Module.runnerFlushStorage) Module.runnerFlushStorage();
    });
#endif
}

}  // namespace engine
