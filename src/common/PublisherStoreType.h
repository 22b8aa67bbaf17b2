/*
 * Pairs each store's fixed number with its text name; a new store needs an entry in both the
 * enumeration and the name list.
 */
#pragma once
#include <cstdint>

#include "platform/core/EnumNames.h"

// The store a build is published in.
enum class PublisherStoreType : int32_t {
    Playstore = 0,
    HuaweiStore = 1,
    AppleAppStore = 2,
    AmazonStore = 3,
};

ENGINE_ENUM_NAMES(PublisherStoreType, {PublisherStoreType::Playstore, "Playstore"},
                  {PublisherStoreType::HuaweiStore, "HuaweiStore"},
                  {PublisherStoreType::AppleAppStore, "AppleAppStore"},
                  {PublisherStoreType::AmazonStore, "AmazonStore"});
