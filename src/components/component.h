// The base of everything the form description can create: a named object that may own others.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace components {

class TObject {
public:
    virtual ~TObject() = default;
};

// Every event handler is told which object raised the event.
using TNotifyEvent = std::function<void(TObject* sender)>;

class TComponent : public TObject {
public:
    explicit TComponent(std::string className) : m_className(std::move(className)) {}
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const std::string& ClassName() const { return m_className; }
    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    TComponent* Owner() const { return m_owner; }
    // Takes ownership; owned components are destroyed with their owner, the last created first.
    TComponent& InsertComponent(std::unique_ptr<TComponent> component);
    TComponent* FindComponent(const std::string& name) const;
    // Destroys the owned components, the last created first.
    void DestroyComponents();
    // Gives up the owned components without destroying them.
    std::vector<std::unique_ptr<TComponent>> ReleaseComponents() { return std::move(m_components); }

    // Takes `child` as a child of its own, as a stored description nests it (a form its
    // controls, a menu its entries). False where it holds no child of that kind.
    virtual bool AddChild(TComponent& /*child*/) { return false; }

private:
    std::string m_className;
    std::string m_name;
    TComponent* m_owner = nullptr;
    std::vector<std::unique_ptr<TComponent>> m_components;
};

} // namespace components
