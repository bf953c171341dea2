#pragma once
// The window of a small register (groups, units, brands, active
// ingredients): a list searched as the user types and an edit page.
#include "catalog/CadastrosSimples.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TBotaoBS;
class TGradeBS;
class TModeloConsulta;
class TPaginaDeLista;

class TFrmCadastroSimples : public QDialog {
    Q_OBJECT
public:
    TFrmCadastroSimples(TDados& dados, TTipoCadastro tipo, const QString& chave, QWidget* dono = nullptr);

    QLineEdit* edtLoc = nullptr;
    QLabel* lblLoc = nullptr;
    TGradeBS* grade = nullptr;
    QStackedWidget* paginas = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    QCheckBox* chkAtivo = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }
    // The code of the current row (what an opener takes as the choice).
    QVariant CodigoAtual() const;

public slots:
    void Listar();
    void Ordenar(bool porCodigo);
    void Novo();
    void Alterar();
    bool Gravar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    QWidget* MontarLista();
    QWidget* MontarEdicao();
    void Editar(const TRegistroSimples& r);
    // Lists again on the row of `codigo` (else the first).
    void ListarEm(const QString& codigo);
    TDados& m_dados;
    TTipoCadastro m_tipo;
    QString m_chave;
    TPaginaDeLista* m_lista = nullptr;
    TModeloConsulta* m_modelo = nullptr;
    TRegistroSimples m_registro;
};
