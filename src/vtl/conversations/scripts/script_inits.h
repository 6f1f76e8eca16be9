#pragma once

#include "vtl/conversations/comm_descriptor.h"

// The inits of the speakers whose scripts are written. Each completes its template for the coming talk.

ConversationDescriptor* PrepareCommanderConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareStarbaseConversation(ConversationDescriptor& descriptor);
