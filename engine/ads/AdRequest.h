// An ad request and its options, built once and reused for every reload.
//
// The game's audience is children, so every request is child-directed unless
// a caller explicitly says otherwise; networks must honour the flag (no
// personalised ads, no tracking), and Describe() writes it into the log line
// of every load.
#pragma once
#include <map>
#include <string>
#include <vector>

namespace engine {

struct AdRequest {
    std::vector<std::string> keywords;
    std::vector<std::string> testDevices;
    std::map<std::string, std::string> extras;
    bool childDirected = true;

    // "child-directed, no keywords, no test devices, no extras" and the like.
    std::string Describe() const;

    class Builder;
};

class AdRequest::Builder {
public:
    Builder& AddKeyword(std::string k);
    Builder& AddTestDevice(std::string id);
    Builder& AddExtra(std::string key, std::string value);
    Builder& TagForChildDirectedTreatment(bool on);
    AdRequest Build() const { return m_request; }

private:
    AdRequest m_request;
};

}  // namespace engine
