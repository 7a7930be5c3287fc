/*
 * Checks the local store, where the test scripts how purchases end. Scripted outcomes are taken in
 * the order they were queued, and with none left a purchase fails. Results reach the callback in
 * the next Tick, in the order of the requests.
 */
#include "platform/services/LocalPurchases.h"

#include <gtest/gtest.h>
#include <vector>

namespace hr {

TEST(LocalPurchases, EndsNextTickAsScriptedAndFailsWithoutAScript) {
    LocalPurchases store;
    store.Initialise({"pack.gems.1", "pack.gems.2"});
    std::vector<PurchaseResult> results;
    auto record = [&](const PurchaseResult &r) { results.push_back(r); };

    store.ScriptNext(PurchaseOutcome::Purchased);
    store.ScriptNext(PurchaseOutcome::Cancelled);
    store.Purchase("pack.gems.1", record);
    store.Purchase("pack.gems.2", record);
    store.Purchase("pack.gems.1", record);  // script used up
    store.Purchase("pack.unknown", record); // not on sale
    EXPECT_TRUE(results.empty()) << "callbacks never run inside the call";
    store.Tick();
    ASSERT_EQ(results.size(), 4u);
    EXPECT_EQ(results[0].outcome, PurchaseOutcome::Purchased);
    EXPECT_EQ(results[0].productId, "pack.gems.1");
    EXPECT_EQ(results[1].outcome, PurchaseOutcome::Cancelled);
    EXPECT_EQ(results[2].outcome, PurchaseOutcome::Failed);
    EXPECT_NE(results[2].error.find("no store"), std::string::npos) << results[2].error;
    EXPECT_EQ(results[3].outcome, PurchaseOutcome::Failed);
    EXPECT_NE(results[3].error.find("'pack.unknown' is not a product on sale"), std::string::npos);
    // Requests that failed are recorded too, even the one for an unknown product.
    EXPECT_EQ(store.Requests().size(), 4u);

    store.Initialise({}); // the list is replaced
    // An outcome is queued, so the failure below comes from the empty product list and not from a
    // missing script.
    store.ScriptNext(PurchaseOutcome::Purchased);
    store.Purchase("pack.gems.1", record);
    store.Tick();
    EXPECT_EQ(results.back().outcome, PurchaseOutcome::Failed);
}

} // namespace hr
