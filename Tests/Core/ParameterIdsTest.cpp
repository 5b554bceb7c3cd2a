#include "ParameterIds.h"

#include "BlockLayouts.h"
#include "ParameterCatalogue.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace Velorix
{
namespace
{
struct NamedParameter
{
    const char* name;
    int32_t id;
    int32_t block;
    const char* catalogueName;
};

#define VELORIX_NAMED_PARAMETER(name, id, block, catalogueName) {#name, id, block, catalogueName},
const NamedParameter namedParameters[] = {VELORIX_PARAMETER_IDS(VELORIX_NAMED_PARAMETER)};
#undef VELORIX_NAMED_PARAMETER

// Each name stands for the catalogue row it says it does: a name given the
// id of another row, or a row renumbered under its name, shows as a row of
// another block or name.
TEST(ParameterIdsTest, EveryNameIsTheCatalogueRowItNames)
{
    for (const NamedParameter& named : namedParameters)
    {
        SCOPED_TRACE(named.name);
        const CatalogueRow* row = ParameterCatalogue::find(named.id);
        ASSERT_NE(row, nullptr) << "no catalogue row has id " << named.id;
        EXPECT_EQ(row->block, named.block);
        EXPECT_STREQ(row->name, named.catalogueName);
    }
}

TEST(ParameterIdsTest, EveryCatalogueRowHasOneName)
{
    std::map<int32_t, std::string> nameOfId;
    for (const NamedParameter& named : namedParameters)
    {
        const auto added = nameOfId.emplace(named.id, named.name);
        EXPECT_TRUE(added.second) << named.name << " and " << added.first->second << " name id " << named.id;
    }
    for (const CatalogueRow& row : ParameterCatalogue::rows())
        EXPECT_EQ(nameOfId.count(row.id), 1u) << "no name for id " << row.id << " (" << row.name << ")";
}
} // namespace
} // namespace Velorix
