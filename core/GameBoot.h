#pragma once
// GameBoot: the login scene's starter. 0.1 s after it starts it opens the way
// into the game: the login frame, or — with the developer option that skips the
// login — straight into a run.
#include "platform/core/Component.h"
#include "platform/core/Coroutine.h"
#include "platform/core/Reflect.h"

class GameBoot : public engine::Component {
  public:
    const char* TypeName() const override { return "GameBoot"; }
    void Start() override;

    // Set by the developer option --start-run.
    static void SetStartRun(bool on);
    static bool StartRun();

    // Set by the developer option --park: the park to play this session, in place
    // of the stored one, which stays as it is (a developer option changes no saved
    // state). -1: none (the stored park).
    static void SetParkOverride(int park);
    static int ParkOverride();

  private:
    engine::Routine Boot();
};
