#pragma once
// "PIX - Conciliação e Devolução": the dynamic PIX charges the program
// created in a period, the settlement with the provider of those still open,
// what the provider itself received, and the refund of a concluded PIX.
#include "checkout/ClientePix.h"
#include "checkout/RegistroPix.h"

#include <QWidget>
#include <vector>

class QLabel;
class QTabWidget;
class TAbasBS;
class TBotaoBS;
class TCampoData;
class TCampoLista;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmPixConciliacao : public QWidget {
    Q_OBJECT
public:
    TfrmPixConciliacao(TDados& dados, QWidget* dono = nullptr);

    TCampoData *edDe = nullptr, *edAte = nullptr;
    TCampoLista* cbStatus = nullptr;
    TAbasBS* abas = nullptr;
    QTabWidget* paginas = nullptr;
    TGradeBS *grdPix = nullptr, *grdPSP = nullptr;
    QLabel *lblResumo = nullptr, *lblAvisoPSP = nullptr;
    TBotaoBS *btnAtualizar = nullptr, *btnConsultarAtivas = nullptr, *btnDevolver = nullptr, *btnRecebidos = nullptr;

public slots:
    void CarregarCobrancas();
    void ConsultarAtivas();
    void DevolverSelecionado();
    void CarregarRecebidos();

protected:
    void showEvent(QShowEvent* e) override;

private:
    const TLinhaPix* Selecionada() const;
    TDados& d;
    TModeloConsulta *m_modeloPix = nullptr, *m_modeloPSP = nullptr;
    std::vector<TLinhaPix> m_linhas;
};
