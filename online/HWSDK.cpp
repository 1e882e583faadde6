#include "online/HWSDK.h"

#include "online/SDKManagerCopy.h"

void HWSDK::Login(LoginCallback Doing, int type) {
    (void)type;
    _logCallBack = std::move(Doing);
    CallHost("Login");
}

void HWSDK::LogResult(const std::string& userId) {
    // An empty id is a failed login and stays empty.
    AnswerLogin(userId.empty() ? userId : SDKManagerCopy::GetHashString(userId));
}

void HWSDK::CheckTime() {
    if (_isChild) CallHost("CheckTime");
}
