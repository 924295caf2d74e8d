#pragma once

#include <string>

#include "framework/core/service/IHttpService.h"
#include "framework/core/service/ServiceLocator.h"
#include "support/WebCgiServer.h"

namespace testsupport {

// What a login leaves the client's HTTP service with: the stand-in web CGI's address and a new session of
// `uid` as the default parameters. Returns the session.
inline WebCgiServer::Session useWebSession(WebCgiServer& web, int uid) {
    framework::IHttpService* http = framework::ServiceLocator::httpService();
    const WebCgiServer::Session session = web.openSession(uid);
    http->setDefaultURL(web.cgiUrl());
    http->addDefaultParams("uid", std::to_string(uid));
    http->addDefaultParams("mtkey", session.mtkey);
    http->addDefaultParams("skey", session.skey);
    return session;
}

}  // namespace testsupport
