// plumora_gateway: serves the publisher routes on this machine so that the
// desktop game can use it as its publisher host.
//
//   plumora_gateway [--port N] [--tls] [--config FILE [--ad-version N]] [--house-ads DIR]
//
// --config serves the configuration in FILE (a JSON object with "ad" and
// "parameters") as ad version N (default 1) to the configuration request.
// --house-ads serves the house-ad packages of DIR under /housead/ and lists
// those of DIR/houseads.json to every house-ad list request.
//
// Prints the base URL, then serves until interrupted (SIGINT or SIGTERM).

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <pthread.h>
#include <sstream>

#include "PublisherGateway.h"
#include "ToolArgs.h"
#include "PublisherRoutes.h"

int main(int argc, char** argv)
{
    PublisherGateway::Options options;
    options.port = 8470;
    PublisherRouteOptions routes;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--port") == 0 && i + 1 < argc) {
            long long port = 0;
            if (!toolargs::parseNumber(argv[++i], 65535, &port)) {
                std::fprintf(stderr, "%s: the port is a number from 0 to 65535, not %s\n", argv[0], argv[i]);
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (std::strcmp(argv[i], "--tls") == 0) {
            options.tls = true;
        } else if (std::strcmp(argv[i], "--config") == 0 && i + 1 < argc) {
            std::ifstream in(argv[++i], std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) {
                std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[i]);
                return 2;
            }
            routes.serverConfig = text.str();
        } else if (std::strcmp(argv[i], "--ad-version") == 0 && i + 1 < argc) {
            long long version = 0;
            if (!toolargs::parseNumber(argv[++i], 0x7FFFFFFFll, &version)) {
                std::fprintf(stderr, "%s: the ad version is a number, not %s\n", argv[0], argv[i]);
                return 2;
            }
            routes.serverConfigVersion = static_cast<int>(version);
        } else if (std::strcmp(argv[i], "--house-ads") == 0 && i + 1 < argc) {
            routes.houseAdDir = argv[++i];
            std::ifstream in(routes.houseAdDir + "/houseads.json", std::ios::binary);
            std::stringstream text;
            text << in.rdbuf();
            if (!in) {
                std::fprintf(stderr, "%s: cannot read %s/houseads.json\n", argv[0], argv[i]);
                return 2;
            }
            routes.houseAds = text.str();
        } else {
            std::fprintf(stderr, "usage: %s [--port N] [--tls] [--config FILE [--ad-version N]] [--house-ads DIR]\n",
                         argv[0]);
            return 2;
        }
    }
    // The signals are taken by sigwait below, not by any thread of the server.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    PublisherGateway gateway;
    addPublisherRoutes(gateway, routes);
    if (!gateway.start(options)) return 1;
    std::printf("plumora_gateway: serving %s\n", gateway.baseUrl().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    gateway.stop();
    return 0;
}
