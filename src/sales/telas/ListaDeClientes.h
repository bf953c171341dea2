#pragma once
// The customers matching the name being typed, open below the name field of
// the order and quote editors: refilled per keystroke, moved by Up/Down from
// the field, closed by Esc; Enter or a double-click writes the chosen name.
#include "sales/pedido/PedidoVenda.h"

#include <QTableWidget>
#include <optional>
#include <vector>

class QLineEdit;
class TDados;

class TListaDeClientes : public QTableWidget {
    Q_OBJECT
public:
    // A child of `janela`, not a popup: the field keeps the keyboard while the
    // list follows it. `altura` fixes the height (0: by its rows, at most 8).
    TListaDeClientes(TDados& dados, QLineEdit* campo, QWidget* janela, int altura = 0);
    // The name the document already has: typing it opens no list.
    void SetConhecido(const QString& nome) { m_conhecido = nome.trimmed().toUpper(); }
    void Listar(const QString& texto);
    void Fechar();
    // The current row of the open list.
    std::optional<PedidoVenda::TClienteAchado> Escolhido() const;
    // Up, Down and Esc from the field; true when the list used the key.
    bool Tecla(int tecla);
    // Enter in the field: with the list open and no row, "Escolha o Cliente"
    // and false (the focus stays); otherwise the chosen name is written and true.
    bool AceitarEnter();

signals:
    // A double-click wrote the row's name into the field.
    void Escolheu();

private:
    TDados& d;
    QLineEdit* m_campo;
    int m_altura;
    QString m_conhecido;
    std::vector<PedidoVenda::TClienteAchado> m_clientes;
};
