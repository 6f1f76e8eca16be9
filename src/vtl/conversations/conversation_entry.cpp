#include "vtl/conversations/conversation.h"

#include "support/log.h"

namespace {

ConversationOverride Override = nullptr;

} // namespace

void SetConversationOverride(ConversationOverride override) {
    Override = override;
}

void OpenConversation(ConversationId id) {
    if (Override) {
        Override(id);
        return;
    }
    LogPrint(LogLevel::Info, "OpenConversation(%d): no talks are built yet", static_cast<int>(id));
}
