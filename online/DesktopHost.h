#pragma once
// DesktopHost: the channel host of desktop builds, tests and scenario scripts.
// It answers the named calls of a phone's channel activity with the same named
// messages, delivered on the main loop's delivery step after a configurable
// delay (never inside the call). What it answers is configured by key and value:
//
//   channel    PC, YYB, XiaoMi, OPPO, VIVO, HW, IOS, Google or 0..7   (OPPO)
//   ads        on / off: adverts offered on this build               (on)
//   person     none, adult, child, guest or 0..3                     (adult)
//   ad         complete, skip, fail, notready                        (complete)
//   login      success / fail                                        (success)
//   user       the account id a successful login answers             (desktop-player)
//   realname   adult / child: the VIVO real-name check's answer      (adult)
//   minutes    the HW play-time report's minutes                     (0)
//   delay      seconds before each answer                            (0.2)
//   ad-seconds length of the test advert's countdown                 (5)
//   activity   on / off: without an activity the game's calls reach nothing (on)
//   send       NAME or NAME:ARG, a message the host sends now (after the delay)
//
// "complete" and "skip" play the test advert (DesktopAdvert): a countdown the
// player can skip; when it runs out it reports 0 for "complete" and 1 for
// "skip", and a press of its skip button reports 1. "fail" and "notready"
// answer 2 and 3 without an advert; "notready" also answers the availability
// question with 0, as "ads off" does.
//
// The default channel is OPPO, whose adapter offers adverts and logs in without
// a type, so the advert paths can be played on desktop; PC stays selectable.
// One per engine context (Instance() makes it and adds it to the engine's systems).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Enums.h"
#include "online/ChannelHost.h"
#include "platform/core/EngineSystem.h"

class DesktopHost final : public ChannelHost, public engine::EngineSystem {
  public:
    enum class AdResult { Complete, Skip, Fail, NotReady };

    struct Config {
        ChannelType channel = ChannelType::OPPO;
        bool ads = true;
        PersonType person = PersonType::Adult;
        AdResult ad = AdResult::Complete;
        bool loginSucceeds = true;
        std::string user = "desktop-player";
        bool realNameChild = false;
        int minutes = 0;
        double delay = 0.2;
        double adSeconds = 5.0;
        bool activity = true;
    };

    DesktopHost();
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // The current engine's desktop host.
    static DesktopHost& Instance();
    // Configures the current engine's desktop host: empty on success, else what
    // is wrong with the key or the value (nothing is changed then).
    static std::string Set(std::string_view key, std::string_view value);
    // The same from "KEY=VALUE" (the --host option).
    static std::string SetFromOption(std::string_view keyEqualsValue);

    std::string Configure(std::string_view key, std::string_view value);
    const Config& config() const { return config_; }

    // --- ChannelHost ---
    bool HasActivity() const override { return config_.activity; }
    int CallInt(std::string_view method) override;
    bool CallBool(std::string_view method) override;
    std::string CallString(std::string_view method) override;
    void Call(std::string_view method, const std::vector<std::string>& args = {}) override;
    void SetReceiver(Receiver receiver) override { receiver_ = std::move(receiver); }

    // Queues a message, delivered once `delay` seconds of real time have passed.
    void Send(std::string message, std::string argument, double delay);
    size_t Pending() const { return queue_.size(); }
    // Every call the game made, as "Method" or "Method(arg)", oldest first.
    const std::vector<std::string>& Calls() const { return calls_; }
    bool AdvertShowing() const { return advertShowing_; }

    void DeliverAsync() override;

  private:
    struct Message {
        double due;
        uint64_t seq;
        std::string name;
        std::string argument;
    };
    void PlayAd();
    static double Now();

    Config config_;
    Receiver receiver_;
    std::vector<Message> queue_;
    std::vector<Message> dueScratch_;
    std::vector<std::string> calls_;
    std::string loggedIn_;
    uint64_t seq_ = 0;
    bool advertShowing_ = false;
};
