#pragma once
// ChannelHost: the host application's side of the distribution channel, as the
// game's channel bridge (SDKManagerCopy) sees it. On a phone it is the build's
// activity; on desktop it is DesktopHost. Calls are named methods with text
// arguments; some return a value at once, the others answer later with a named
// message carrying one text argument, sent to the receiver the bridge gave.
// Messages are delivered on the main loop, never inside the call that caused them.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class ChannelHost {
  public:
    using Receiver = std::function<void(std::string_view message, std::string_view argument)>;

    virtual ~ChannelHost() = default;

    // The host's current activity exists (calls without one reach nothing).
    virtual bool HasActivity() const = 0;
    // Calls that return at once: "GetType" and "Type" an integer, "GetAdStatas" a
    // bool, "HasLogin" a text.
    virtual int CallInt(std::string_view method) = 0;
    virtual bool CallBool(std::string_view method) = 0;
    virtual std::string CallString(std::string_view method) = 0;
    // A call whose answer, if any, comes later as a message.
    virtual void Call(std::string_view method, const std::vector<std::string>& args = {}) = 0;
    // Where the host's messages go.
    virtual void SetReceiver(Receiver receiver) = 0;
};
