#pragma once
// "NFS-e Emitidas": the service invoices of the company's orders by period,
// taker and situation, with their counters, and the actions on the selected
// record: consult it (F6), cancel it (F4), open its link (F7), show its XML
// (F8) and delete a record that never became a note. The rules live in
// TDmNFSe and ConsoleNFSe.
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

// Opens a DANFSE PDF written by F9 (the system's viewer; tests replace it).
std::function<void(const QString& pdf)>& AbrirPdfDaDanfse();

class TfrmConsNFSe : public QWidget {
    Q_OBJECT
public:
    TfrmConsNFSe(TDados& dados, QWidget* dono);
    ~TfrmConsNFSe() override;
    void CarregarLista();
    int CodigoAtual() const;

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edBusca = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel *lbPendentes = nullptr, *lbAutorizadas = nullptr, *lbCanceladas = nullptr, *lbComErro = nullptr;
    QLabel *lbRodape = nullptr;
    TBotaoBS *btCancelar = nullptr, *btAtualizar = nullptr, *btConsultar = nullptr, *btLink = nullptr, *btXml = nullptr,
             *btDanfse = nullptr, *btExcluirNfse = nullptr, *btSair = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Consultar();
    void Cancelar();
    void AbrirLink();
    void VerXml();
    void Danfse();
    void Excluir();
    void AtualizarContadores();
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
