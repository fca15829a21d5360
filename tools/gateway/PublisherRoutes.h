#pragma once

class PublisherGateway;

// Installs the default replies of the publisher's gateways, one route per
// request path, as the real servers answer them. Tests install them too and
// put scripted faults in front with PublisherGateway::script().
void addPublisherRoutes(PublisherGateway& gateway);
