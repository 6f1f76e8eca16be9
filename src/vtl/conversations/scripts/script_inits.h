/*
 * Declares one preparing function for each listed speaker; all of them take a
 * ConversationDescriptor by reference and return a pointer to one, so a caller can pick among them
 * through a single function pointer type, and a speaker added to the list must keep that signature
 * to be picked the same way.
 */
#pragma once

#include "vtl/conversations/comm_descriptor.h"

// The inits of the speakers whose scripts are written. Each completes its template for the coming talk.

ConversationDescriptor* PrepareCommanderConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareNexariConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareSylloxConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PreparePembrikConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareTabriskConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareReshpaConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareYibConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareKaprethConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareZuvenneConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareGarnukConversation(ConversationDescriptor& descriptor);
ConversationDescriptor* PrepareTizzekConversation(ConversationDescriptor& descriptor);
