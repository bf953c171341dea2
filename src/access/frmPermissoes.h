#pragma once
// "Controle de Permissões": the flags of each user on each screen, by menu.
#include "access/Permissoes.h"

#include <QDialog>

class QListWidget;
class QTabBar;
class QTableWidget;

class TfrmPermissoes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPermissoes(QWidget* owner = nullptr);
    QListWidget* usuarios = nullptr;
    QTabBar* abasMenu = nullptr;
    QTableWidget* grade = nullptr;
    TPermissoes& Regras() { return m_regras; }

private:
    void Mostrar();
    TPermissoes m_regras;
};
