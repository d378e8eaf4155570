/*
 * Collects the options of an ad request through chained Builder calls, each changing the builder's
 * own request and returning the builder, and puts a request into words as one line of text.
 */
#include "engine/ads/AdRequest.h"

namespace engine {

static std::string Joined(const std::vector<std::string>& items) {
    std::string out;
    for (auto& i : items) out += (out.empty() ? "" : " ") + i;
    return out;
}

std::string AdRequest::Describe() const {
    std::string d = childDirected ? "child-directed" : "not child-directed";
    d += keywords.empty() ? ", no keywords" : ", keywords " + Joined(keywords);
    d += testDevices.empty() ? ", no test devices" : ", test devices " + Joined(testDevices);
    if (extras.empty()) {
        d += ", no extras";
    } else {
        d += ", extras";
        // The map is sorted by key, so the order of adding doesn't show: b=2 added before a=1
        // still reads ", extras a=1 b=2".
        for (auto& [k, v] : extras) d += " " + k + "=" + v;
    }
    return d;
}

AdRequest::Builder& AdRequest::Builder::AddKeyword(std::string k) {
    m_request.keywords.push_back(std::move(k));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddTestDevice(std::string id) {
    m_request.testDevices.push_back(std::move(id));
    return *this;
}
AdRequest::Builder& AdRequest::Builder::AddExtra(std::string key, std::string value) {
    // A repeated key replaces the earlier value, whereas repeated keywords and test devices are
    // all kept.
    m_request.extras[std::move(key)] = std::move(value);
    return *this;
}
AdRequest::Builder& AdRequest::Builder::TagForChildDirectedTreatment(bool on) {
    m_request.childDirected = on;
    return *this;
}

}  // namespace engine
