#pragma once
// Scripted prompts in place of the real ones for the lifetime of the scope, so a test's
// init() and cleanup() cannot forget one half of the pair.

#include "platform/scriptedprompts.h"

#include <memory>

namespace fixture {

class PromptsScope {
public:
    PromptsScope() { ui::setPrompts(prompts); }
    ~PromptsScope() { ui::setPrompts(nullptr); }
    PromptsScope(const PromptsScope &) = delete;
    PromptsScope &operator=(const PromptsScope &) = delete;

    const std::shared_ptr<ui::ScriptedPrompts> prompts = std::make_shared<ui::ScriptedPrompts>();
};

} // namespace fixture
