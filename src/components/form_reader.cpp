/*
 * Builds a form from its JSON description. A Reader parses the text, applies the form's own
 * properties, then walks the nested children depth first, creating, placing and configuring each
 * one before its own children. Values pass through type checks into setters looked up in a table
 * per class, so a new property needs just a table entry. References to components described
 * further down wait as fixups until the walk is over, and the published fields are bound last. A
 * mismatch throws with the source and the path of the value; what was built by then stays on the
 * form.
 */
#include "form_reader.h"

#include "errors.h"
#include "form.h"
#include "image.h"
#include "json.h"
#include "label.h"
#include "memo.h"
#include "menu.h"
#include "resources.h"

#include <algorithm>
#include <climits>
#include <cstddef>
#include <functional>
#include <map>
#include <set>

namespace components {

// While false, a form whose class has no stored description is left as it is; when true,
// LoadFormFromResource() throws EResNotFound for it.
bool RequireDerivedFormResource = false;

namespace {

using Json = json::Value;

// Menu and event references may point at components described further down, so they are
// resolved once every component exists.
using Fixup = std::function<void()>;

// The state of one reading. Fixups may hold a reference to the Reader, so they have to run before
// it goes, which Read() sees to.
class Reader {
public:
    Reader(TForm& form, std::string sourceName) : m_form(form), m_source(std::move(sourceName)) {}

    void Read(std::string_view text);

    // The path names the value by keys and list indexes from the root, such as "/children/0/Left";
    // an empty path stands for the root and is shown as "/".
    [[noreturn]] void Fail(const std::string& path, const std::string& message) const
    {
        throw EFormDescriptionError(m_source + ": " + (path.empty() ? "/" : path) + ": " + message);
    }

    int Integer(const Json& value, const std::string& path) const
    {
        // The type is tested first, since Integer() is meant for integers, and the range before
        // the cast: 2147483648 is refused instead of being narrowed to another number.
        if (!value.IsInteger() || value.Integer() < INT_MIN || value.Integer() > INT_MAX)
            Fail(path, "expected a 32-bit integer, found " + value.Dump());
        return static_cast<int>(value.Integer());
    }

    bool Boolean(const Json& value, const std::string& path) const
    {
        if (!value.IsBoolean())
            Fail(path, "expected true or false, found " + value.Dump());
        return value.Boolean();
    }

    std::string Text(const Json& value, const std::string& path) const
    {
        if (!value.IsString())
            Fail(path, "expected a string, found " + value.Dump());
        return value.Text();
    }

    // Names must match a key of `choices` exactly, including case.
    template <typename Enum>
    Enum Choice(const Json& value, const std::string& path, const std::map<std::string, Enum>& choices) const
    {
        const std::string name = Text(value, path);
        const auto found = choices.find(name);
        if (found == choices.end())
            Fail(path, "unknown value \"" + name + "\"");
        return found->second;
    }

    TFont Font(const Json& value, const std::string& path) const;

    void Later(Fixup fixup) { m_fixups.push_back(std::move(fixup)); }
    TForm& Form() { return m_form; }

private:
    void ReadChildren(const Json& object, const std::string& path, TComponent& parent);
    TComponent& CreateComponent(const Json& object, const std::string& path);
    void BindFields();

    TForm& m_form;
    std::string m_source;
    std::vector<Fixup> m_fixups;
    // The component names created so far, at any depth. CreateComponent() uses them to refuse
    // duplicates, BindFields() to find components the form class does not declare.
    std::set<std::string> m_names;
};

using Setter = std::function<void(Reader&, TComponent&, const Json&, const std::string& path)>;
using SetterTable = std::map<std::string, Setter>;

// Wraps a member setter so that it checks the JSON type before the call. The cast to C is
// unchecked, so the resulting setter may stand only in the table of a class that is C or derives
// from it.
template <typename C>
Setter IntegerProperty(void (C::*set)(int))
{
    return [set](Reader& reader, TComponent& c, const Json& v, const std::string& path) {
        (static_cast<C&>(c).*set)(reader.Integer(v, path));
    };
}

template <typename C>
Setter BooleanProperty(void (C::*set)(bool))
{
    return [set](Reader& reader, TComponent& c, const Json& v, const std::string& path) {
        (static_cast<C&>(c).*set)(reader.Boolean(v, path));
    };
}

template <typename C>
Setter TextProperty(void (C::*set)(std::string))
{
    return [set](Reader& reader, TComponent& c, const Json& v, const std::string& path) {
        (static_cast<C&>(c).*set)(reader.Text(v, path));
    };
}

SetterTable ControlProperties()
{
    return {
        {"Left", IntegerProperty<TControl>(&TControl::SetLeft)},
        {"Top", IntegerProperty<TControl>(&TControl::SetTop)},
        {"Width", IntegerProperty<TControl>(&TControl::SetWidth)},
        {"Height", IntegerProperty<TControl>(&TControl::SetHeight)},
    };
}

// insert() keeps entries that exist, so where both tables have a key, the one in `table` wins.
SetterTable With(SetterTable table, const SetterTable& more)
{
    table.insert(more.begin(), more.end());
    return table;
}

// What the reader needs to know of a class: how to make an instance and which properties a
// description may set on it.
struct ComponentClass {
    std::function<std::unique_ptr<TComponent>()> create;
    SetterTable properties;
};

// Each key must equal the ClassName() of the component its `create` returns, because
// ReadChildren() looks up the properties by that name and at() throws std::out_of_range for a
// missing one. The table is built once, on first use.
const std::map<std::string, ComponentClass>& ComponentClasses()
{
    static const std::map<std::string, ComponentClass> classes{
        {"TMemo",
         {[] { return std::make_unique<TMemo>(); },
          With(ControlProperties(),
               {{"ReadOnly", BooleanProperty<TMemo>(&TMemo::SetReadOnly)},
                {"TabOrder", IntegerProperty<TMemo>(&TMemo::SetTabOrder)},
                {"Text", TextProperty<TMemo>(&TMemo::SetText)}})}},
        {"TLabel",
         {[] { return std::make_unique<TLabel>(); },
          With(ControlProperties(),
               {{"Caption", TextProperty<TLabel>(&TLabel::SetCaption)},
                {"AutoSize", BooleanProperty<TLabel>(&TLabel::SetAutoSize)},
                {"ParentFont", BooleanProperty<TLabel>(&TLabel::SetParentFont)},
                {"ParentColor", BooleanProperty<TLabel>(&TLabel::SetParentColor)},
                {"Font", [](Reader& reader, TComponent& c, const Json& v, const std::string& path) {
                     static_cast<TLabel&>(c).SetFont(reader.Font(v, path));
                 }}})}},
        {"TImage",
         {[] { return std::make_unique<TImage>(); },
          With(ControlProperties(), {{"AutoSize", BooleanProperty<TImage>(&TImage::SetAutoSize)}})}},
        {"TMainMenu", {[] { return std::make_unique<TMainMenu>(); }, {}}},
        {"TMenuItem",
         {[] { return std::make_unique<TMenuItem>(); },
          {{"Caption", TextProperty<TMenuItem>(&TMenuItem::SetCaption)},
           {"OnClick", [](Reader& reader, TComponent& c, const Json& v, const std::string& path) {
                const std::string handler = reader.Text(v, path);
                // The handlers belong to the form class, not to the description, so the name can
                // be resolved at once without a fixup.
                const auto& methods = reader.Form().ClassInfo().methods;
                const auto method = std::find_if(methods.begin(), methods.end(),
                                                 [&](const PublishedMethod& m) { return m.name == handler; });
                if (method == methods.end())
                    reader.Fail(path, reader.Form().ClassName() + " has no method \"" + handler + "\"");
                // The click comes long after the Reader is gone, so the handler captures the form
                // itself and a copy of `invoke`, never `reader`.
                TForm* form = &reader.Form();
                static_cast<TMenuItem&>(c).OnClick = [form, invoke = method->invoke](TObject* sender) {
                    invoke(*form, sender);
                };
            }}}}},
    };
    return classes;
}

SetterTable FormProperties()
{
    return {
        {"Caption", TextProperty<TForm>(&TForm::SetCaption)},
        {"Left", IntegerProperty<TForm>(&TForm::SetLeft)},
        {"Top", IntegerProperty<TForm>(&TForm::SetTop)},
        {"Width", IntegerProperty<TForm>(&TForm::SetWidth)},
        {"Height", IntegerProperty<TForm>(&TForm::SetHeight)},
        {"ClientWidth", IntegerProperty<TForm>(&TForm::SetClientWidth)},
        {"ClientHeight", IntegerProperty<TForm>(&TForm::SetClientHeight)},
        {"DesignTimePPI", IntegerProperty<TForm>(&TForm::SetDesignTimePPI)},
        {"Menu", [](Reader& reader, TComponent&, const Json& v, const std::string& path) {
             const std::string name = reader.Text(v, path);
             // The name and path are copied because they are locals of a call that has returned
             // when the fixup runs; the Reader still exists then and can be held by reference.
             reader.Later([&reader, name, path] {
                 // Searching the form's own components is enough, as CreateComponent() makes the
                 // form the owner of nested ones too.
                 auto* menu = dynamic_cast<TMainMenu*>(reader.Form().FindComponent(name));
                 if (!menu)
                     reader.Fail(path, "no TMainMenu named \"" + name + "\"");
                 reader.Form().SetMenu(menu);
             });
         }},
    };
}

// Keys that Read(), ReadChildren() and CreateComponent() handle themselves; ApplyProperties()
// would otherwise reject them as unknown properties.
const std::set<std::string> StructuralKeys{"class", "name", "children"};

void ApplyProperties(Reader& reader, TComponent& component, const SetterTable& setters,
                     const Json& object, const std::string& path)
{
    // Setters run in the order Members() yields the keys, so none may count on another property
    // having been set already. An unknown key is an error, which makes a misspelt property show up
    // at load time.
    for (const auto& [key, value] : object.Members()) {
        if (StructuralKeys.count(key))
            continue;
        const std::string propertyPath = path + "/" + key;
        const auto setter = setters.find(key);
        if (setter == setters.end())
            reader.Fail(propertyPath, "unknown property \"" + key + "\" of " + component.ClassName());
        setter->second(reader, component, value, propertyPath);
    }
}

// Starts from a default TFont and overwrites what the object names, so a key left out keeps its
// default and an empty object gives the default font.
TFont Reader::Font(const Json& value, const std::string& path) const
{
    if (!value.IsObject())
        Fail(path, "expected an object, found " + value.Dump());
    TFont font;
    for (const auto& [key, item] : value.Members()) {
        const std::string itemPath = path + "/" + key;
        if (key == "Name") {
            font.family = Text(item, itemPath);
        } else if (key == "Height") {
            font.height = Integer(item, itemPath);
        } else if (key == "Style") {
            if (!item.IsArray())
                Fail(itemPath, "expected a list of styles, found " + item.Dump());
            for (std::size_t i = 0; i < item.Items().size(); ++i) {
                // The index goes into the path, so a bad second style is reported at
                // ".../Style/1".
                const std::string stylePath = itemPath + "/" + std::to_string(i);
                const std::string style = Text(item.Items()[i], stylePath);
                // Styles are only ever switched on, so repeating one does no harm and an empty
                // list leaves the defaults.
                if (style == "fsBold")
                    font.bold = true;
                else if (style == "fsItalic")
                    font.italic = true;
                else
                    Fail(stylePath, "unknown font style \"" + style + "\"");
            }
        } else if (key == "Pitch") {
            font.pitch = Choice<FontPitch>(item, itemPath,
                {{"fpDefault", FontPitch::Default}, {"fpFixed", FontPitch::Fixed}, {"fpVariable", FontPitch::Variable}});
        } else if (key == "CharSet") {
            font.charSet = Choice<FontCharSet>(item, itemPath,
                                             {{"ANSI_CHARSET", FontCharSet::Ansi}, {"DEFAULT_CHARSET", FontCharSet::SystemDefault}});
        } else if (key == "Quality") {
            font.quality = Choice<FontQuality>(item, itemPath,
                {{"fqDefault", FontQuality::Default}, {"fqDraft", FontQuality::Draft},
                 {"fqProof", FontQuality::Proof}, {"fqNonAntialiased", FontQuality::NonAntialiased},
                 {"fqAntialiased", FontQuality::Antialiased}, {"fqCleartypeNatural", FontQuality::ClearType}});
        } else {
            Fail(itemPath, "unknown font property \"" + key + "\"");
        }
    }
    return font;
}

void Reader::Read(std::string_view text)
{
    Json root;
    try {
        root = json::Parse(text);
    } catch (const json::ParseError& error) {
        // The parser's message carries the line and column.
        Fail("", std::string("not valid JSON: ") + error.what());
    }
    // Find() and Members() below need an object, so a list or a plain value at the root is refused
    // here.
    if (!root.IsObject())
        Fail("", "the description must be an object");
    const Json* className = root.Find("class");
    if (!className)
        Fail("", "the form's \"class\" is missing");
    // Guards against loading another form's description: its properties might apply, but its
    // components would not fit the fields of this class.
    if (Text(*className, "/class") != m_form.ClassName())
        Fail("/class", "describes " + className->Text() + ", not " + m_form.ClassName());
    if (const Json* name = root.Find("name"))
        m_form.SetName(Text(*name, "/name"));

    // The order matters from here on. The form's properties may queue fixups, the children create
    // the components these look for, and BindFields() needs the complete set of names.
    ApplyProperties(*this, m_form, FormProperties(), root, "");
    ReadChildren(root, "", m_form);
    for (const auto& fixup : m_fixups)
        fixup();
    BindFields();
}

// Creates the components listed under `object` and, by recursion, those nested in them. A missing
// "children" key means there are none. `parent` decides through AddChild() which kinds it accepts,
// while the form owns them whatever their depth.
void Reader::ReadChildren(const Json& object, const std::string& path, TComponent& parent)
{
    const Json* listed = object.Find("children");
    if (!listed)
        return;
    const std::string childrenPath = path + "/children";
    if (!listed->IsArray())
        Fail(childrenPath, "expected a list of components");
    const json::Array& children = listed->Items();

    for (std::size_t i = 0; i < children.size(); ++i) {
        const std::string childPath = childrenPath + "/" + std::to_string(i);
        TComponent& child = CreateComponent(children[i], childPath);
        // The child already belongs to the form here, so nothing leaks when the parent refuses it.
        if (!parent.AddChild(child))
            Fail(childPath, "a " + child.ClassName() + " cannot be placed in a " + parent.ClassName());

        ApplyProperties(*this, child, ComponentClasses().at(child.ClassName()).properties, children[i], childPath);
        ReadChildren(children[i], childPath, child);
    }
}

// Makes one component and hands it to the form, whatever its parent in the description, so that
// FindComponent() on the form reaches it. For the same reason a name must be unique in the whole
// description, not just among siblings.
TComponent& Reader::CreateComponent(const Json& object, const std::string& path)
{
    if (!object.IsObject())
        Fail(path, "expected a component object");
    const Json* classValue = object.Find("class");
    if (!classValue)
        Fail(path, "the component's \"class\" is missing");
    const Json* nameValue = object.Find("name");
    if (!nameValue)
        Fail(path, "the component's \"name\" is missing");
    const std::string className = Text(*classValue, path + "/class");
    const std::string name = Text(*nameValue, path + "/name");

    const auto found = ComponentClasses().find(className);
    if (found == ComponentClasses().end())
        Fail(path + "/class", "unknown component class \"" + className + "\"");
    // insert() reports false in `second` for a name that is already there, so this one call both
    // tests and records it.
    if (name.empty() || !m_names.insert(name).second)
        Fail(path + "/name", "the name \"" + name + "\" is empty or used twice");

    auto component = found->second.create();
    component->SetName(name);
    // The reference stays valid while more components are added, since the form's list holds
    // pointers and growing it does not move the components.
    return m_form.InsertComponent(std::move(component));
}

// Checks both ways that the form class and the description agree. If the class declares Memo1 and
// Image1 and the description creates Memo1 and Label1, the first loop stops at Image1; were Image1
// created as well, the second loop would stop at Label1.
void Reader::BindFields()
{
    const auto& fields = m_form.ClassInfo().fields;
    for (const auto& field : fields) {
        TComponent* component = m_form.FindComponent(field.name);
        if (!component)
            Fail("", m_form.ClassName() + " declares \"" + field.name + "\", which the description does not create");
        // bind() tests the component's real type and leaves the field untouched when it does not
        // fit.
        if (!field.bind(m_form, *component))
            Fail("", "\"" + field.name + "\" is a " + component->ClassName() + ", not the class "
                         + m_form.ClassName() + " declares for it");
    }
    // This covers nested components too, so a menu entry without a published field is also an
    // error.
    for (const auto& name : m_names) {
        const bool declared = std::any_of(fields.begin(), fields.end(),
                                          [&](const PublishedField& f) { return f.name == name; });
        if (!declared)
            Fail("", "the description creates \"" + name + "\", which " + m_form.ClassName() + " does not declare");
    }
}

} // namespace

void ReadFormDescription(TForm& form, std::string_view description, const std::string& sourceName)
{
    // The temporary Reader lives until Read() returns, which is as long as its fixups need it.
    Reader(form, sourceName).Read(description);
}

void LoadFormFromResource(TForm& form)
{
    // The class name is the key, so a description is found for the class the form was constructed
    // with.
    const auto description = FindResource(form.ClassName());
    if (!description) {
        if (RequireDerivedFormResource) {
            throw EResNotFound("Form resource " + form.ClassName()
                               + " not found. For resourceless forms CreateNew constructor must be used."
                                 " See the global variable RequireDerivedFormResource.");
        }
        return;
    }
    // The source file is passed along only to appear in error messages.
    ReadFormDescription(form, AsText(description->data), description->sourceFile);
}

} // namespace components
