#pragma once
// Child lookups that check the C++ type. Qt's findChild<T*>() checks it
// through T's meta-object, and our widget classes declare none of their own:
// for them it matches the first QWidget of any class.

#include <QList>
#include <QObject>
#include <QString>

// The first descendant of `parent` (in findChildren order) that is a `T`
// named `name` (any name when empty), or nullptr.
template <class T>
T* ChildOfType(const QObject* parent, const QString& name = {},
               Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  for (QObject* child : parent->findChildren<QObject*>(name, options))
    if (auto* found = dynamic_cast<T*>(child)) return found;
  return nullptr;
}

// Every descendant of `parent` that is a `T`, in findChildren order.
template <class T>
QList<T*> ChildrenOfType(const QObject* parent, Qt::FindChildOptions options = Qt::FindChildrenRecursively) {
  QList<T*> found;
  for (QObject* child : parent->findChildren<QObject*>(QString(), options))
    if (auto* typed = dynamic_cast<T*>(child)) found.append(typed);
  return found;
}
