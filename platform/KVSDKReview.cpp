/*
 * Registers itself as the rating kit's listener on construction and passes each request to the
 * current kit.
 */
#include "platform/KVSDKReview.h"

KVSDKReview::KVSDKReview() { RatingKit::current().setListener(this); }

void KVSDKReview::initPlugin() { RatingKit::current().start(); }

void KVSDKReview::startReview() { RatingKit::current().showPrompt(true); }

void KVSDKReview::gotoStores() { RatingKit::current().openStorePage(); }
