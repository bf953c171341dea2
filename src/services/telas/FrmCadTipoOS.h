#pragma once
// "Tipos de O.S.": the order types, each with its extra fields, statuses and
// transitions, and the company's default type.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QTabWidget;
class TDados;
class TGradeBS;
class TModeloConsulta;

class QButtonGroup;
class TfrmCadTipoOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadTipoOS(TDados& dados, QWidget* dono = nullptr);

    void Novo();
    bool Gravar();
    void Excluir();
    void DefinirPadrao();
    void NovoCampo();
    void NovoStatus();
    void NovaTransicao();
    int TipoAtual() const { return m_tipo; }

    QLineEdit *edtDescricao = nullptr, *edtValidadeOrc = nullptr;
    QCheckBox *chkAtivo = nullptr, *chkEstoque = nullptr, *chkNFe = nullptr, *chkNFSe = nullptr, *chkOrcamento = nullptr;
    QLabel* lblPadrao = nullptr;
    // "Objeto do serviço": the button ids index NaturezasDoTipoOS().
    QButtonGroup* rgNatureza = nullptr;
    TGradeBS *dgTipos = nullptr, *dgCampos = nullptr, *dgStatus = nullptr, *dgTrans = nullptr;
    QTabWidget* abas = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Listar(int manter);
    void Mostrar(int tipo);
    void Detalhes();
    int CodigoDaLinha(TGradeBS* g, TModeloConsulta* m) const;

    TDados& m_dados;
    TModeloConsulta *m_tipos = nullptr, *m_campos = nullptr, *m_status = nullptr, *m_trans = nullptr;
    int m_tipo = 0;
    bool m_carregando = false;
};
