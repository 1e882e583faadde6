#pragma once
// ITrack: what the game manager needs of the current mode's track — the endless
// level generator in a run, the race track builder in a race. Owned by its scene.

class ITrack {
  public:
    virtual ~ITrack() = default;
    virtual int GetCurItemIndex() = 0;
    virtual void OnReset() = 0;
    virtual void SwitchGoldStatus(bool isDouble) = 0;
    virtual void SwitchScoreStatus(bool isDouble) = 0;
    virtual void ShowHighGold(bool isShow) = 0;
    virtual void ClearObstacle(float playerZ, float range) = 0;
    virtual void StopItemCoroutine() = 0;
    virtual void SwitchTrackTheme(int themeId) = 0;
};
