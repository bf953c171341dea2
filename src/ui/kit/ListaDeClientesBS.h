#pragma once
// The customers matching the name being typed, open below the name field of
// an editor: refilled per keystroke, moved by Up/Down from the field, closed
// by Esc; Enter or a double-click writes the chosen name. Each editor gives
// the search its own rules.
#include <QList>
#include <QTableWidget>
#include <functional>
#include <optional>

class QLineEdit;

struct TClienteDaListaBS {
    int Codigo = 0;
    QString Razao, Cnpj;
};

class TListaDeClientesBS : public QTableWidget {
    Q_OBJECT
public:
    using TProcura = std::function<QList<TClienteDaListaBS>(const QString& nome)>;
    // A child of `janela`, not a popup: the field keeps the keyboard while the
    // list follows it. `altura` fixes the height (0: by its rows, at most 8).
    // `procurar` gets the typed text trimmed and upper-cased.
    TListaDeClientesBS(QLineEdit* campo, QWidget* janela, TProcura procurar, int altura = 0);
    // The list opens below `ancora` (by default the field's own box, the
    // field's parent).
    void SetAncora(QWidget* ancora) { m_ancora = ancora; }
    // The name the document already has: typing it opens no list.
    void SetConhecido(const QString& nome) { m_conhecido = nome.trimmed().toUpper(); }
    void Listar(const QString& texto);
    void Fechar();
    // The current row of the open list.
    std::optional<TClienteDaListaBS> Escolhido() const;
    // Up, Down and Esc from the field; true when the list used the key.
    bool Tecla(int tecla);
    // Enter in the field: with the list open and no row, "Escolha o Cliente"
    // and false (the focus stays); otherwise the chosen name is written and true.
    bool AceitarEnter();

signals:
    // A double-click wrote the row's name into the field.
    void Escolheu();

private:
    QLineEdit* m_campo;
    QWidget* m_ancora = nullptr;
    TProcura m_procurar;
    int m_altura;
    QString m_conhecido;
    QList<TClienteDaListaBS> m_clientes;
};
