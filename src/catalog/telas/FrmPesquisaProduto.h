#pragma once
// "Pesquisa de Produtos": the modal product chooser. The chosen product's
// code, group and sale price are read from the window after it closes.
#include "catalog/PesquisaProduto.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class TConsulta;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmPesquisaProduto : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPesquisaProduto(TDados& dados, QWidget* dono = nullptr);
    ~TfrmPesquisaProduto() override;

    // Set before showing (all optional).
    TFiltroPesquisaProduto Filtro;
    int Fornecedor = 0;
    QString ProdutoDoFornecedor;

    // The choice (0 when none was made).
    int CodigoEscolhido() const { return m_codigo; }
    int GrupoEscolhido() const { return m_grupo; }
    double PrecoEscolhido() const { return m_preco; }

    QLineEdit* edtLoc = nullptr;
    QComboBox* cbCampo = nullptr;
    QLabel* lblDica = nullptr;
    TGradeBS* grade = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }

public slots:
    void Pesquisar();
    void Escolher();
    int exec() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AplicarCampo(int campo);
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    int m_codigo = 0, m_grupo = 0;
    double m_preco = 0;
    bool m_aplicando = false;
};
