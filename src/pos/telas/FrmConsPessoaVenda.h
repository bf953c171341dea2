#pragma once
// The sale's salesperson ("Lista de Vendedores") and delivery person ("Lista
// de Entregadores"): a name filter over a one-column list, opened on the
// person the sale already has. Enter or a double click answers the row in
// the list.
#include "pos/PesquisaPDV.h"

#include <QDialog>

class QLineEdit;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TFrmConsPessoaVenda : public QDialog {
    Q_OBJECT
public:
    QLineEdit* edtFiltro = nullptr;
    TGradeBS* Grade = nullptr;
    TModeloConsulta* Lista = nullptr;

    // The list again for the filter, on the answer when it is listed.
    void Filtrar();

protected:
    TFrmConsPessoaVenda(TDados& dados, TPessoasDaVenda quem, int atual, const QString& nome, QWidget* dono);
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    // The row in the list becomes the answer (nothing when the list is empty).
    void Responder();
    int m_codigo = 0;
    QString m_nome;

private:
    TDados& d;
    TPessoasDaVenda m_quem;
};

// Whatever way it closes (Esc too), the salesperson in the list is the answer.
class TFrmConsVendedor : public TFrmConsPessoaVenda {
    Q_OBJECT
public:
    TFrmConsVendedor(TDados& dados, int idVendedor, const QString& vNome, QWidget* dono = nullptr);
    int idVendedor() const { return m_codigo; }
    QString vNome() const { return m_nome; }
    void done(int r) override;
};

// Esc leaves the delivery person the caller gave.
class TFrmConsEntregador : public TFrmConsPessoaVenda {
    Q_OBJECT
public:
    TFrmConsEntregador(TDados& dados, int idEntregador, const QString& nome, QWidget* dono = nullptr);
    int idEntregador() const { return m_codigo; }
};
