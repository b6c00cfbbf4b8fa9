// The Reddit client's settings for the account screens: addresses from the configuration,
// credentials and user agent from g.
#pragma once

#include "reddit/client.h"

reddit::Config accounts_reddit_config();
