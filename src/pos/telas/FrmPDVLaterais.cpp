// Side actions of the till: the product register (a new product typed at the
// counter, the register of a product already sold in this sale) and the
// quick return.
#include "access/FrmSupervisor.h"
#include "catalog/telas/FrmCadProduto.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "pos/ProdutoPDV.h"
#include "pos/telas/FrmPDV.h"
#include "pos/telas/FrmPDVApoio.h"
#include "pos/telas/frmDevolucaoPDV.h"
#include "core/data/ServicosDesktop.h"
#include "pos/EquipamentosDoComputador.h"
#include "pos/TefDigital.h"
#include "ui/grid/ModeloConsulta.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>

using namespace ApoioPDV;

namespace {
// The operator's own right, or a supervisor's approval for the action.
bool SupervisorLibera(TDados& d, const QString& texto) {
    if (d.eSupervisor) return true;
    return TFrmSupervisor::AutorizarAcao(TAcaoSupervisionada::Outra, texto).Valida();
}
}

// A product registered from the counter starts with its opening stock typed
// here; grids and kits are set up at the back office.
void TFrmPDV::CadProdutoClick() {
    if (AcaoParadaSemServidor()) return;
    if (!SupervisorLibera(d, QString::fromUtf8("Cadastrar um produto novo pelo PDV."))) return;
    TFrmCadProduto janela(d, 0, this);
    TProdutoEmEdicao novo = janela.Produto();
    novo.Definir(QStringLiteral("RESTAUTANTE"), QStringLiteral("N"));
    novo.Definir(QStringLiteral("E_MEDIO"), QVariant::fromValue(Decimal()));
    janela.Carregar(novo);
    if (QLineEdit* inicial = janela.Texto(QStringLiteral("ESTOQUE_INICIAL"))) {
        inicial->setEnabled(true);
        inicial->setReadOnly(false);
    }
    for (const char* coluna : {"GRADE", "COMPOSICAO"})
        if (QCheckBox* marca = janela.Marca(QLatin1String(coluna))) marca->setEnabled(false);
    janela.exec();
    QApplication::processEvents();
    FocarProduto();
}

// Double click on a sold line: its product's register, so a wrong price or
// description is mended and seen by the next look-up.
void TFrmPDV::DBGridPDblClick() {
    if (FItens->rowCount() == 0) return;
    if (d.NaCopia()) {
        LogAviso(kPDV, QStringLiteral("cadastro do produto recusado"), QStringLiteral("o caixa esta sem o servidor"));
        Avisar(QStringLiteral("Produto"), QString::fromUtf8("Sem o servidor não dá para alterar o cadastro do produto: a alteração "
                                                            "fica para quando o servidor voltar."));
        return;
    }
    const int r = LinhaAtual(0);
    if (r < 0) return;
    const int produto = FItens->Valor(r, FItens->Campos().indexOf(QStringLiteral("ID_PRODUTO"))).toInt();
    if (produto <= 0) return;
    if (!SupervisorLibera(d, QStringLiteral("Abrir o cadastro do produto pelo grid da venda."))) return;
    {
        TFrmCadProduto janela(d, produto, this);
        janela.exec();
    }
    // The next look-up reads the product again.
    m_busca->DefinirProduto(std::nullopt);
    FocarProduto();
}

// Ctrl+Shift+D: goods of a finished sale come back; the return is written on
// the server, so the till without it refuses.
void TFrmPDV::DevolucaoRapidaClick() {
    if (AcaoParadaSemServidor()) return;
    if (d.NaCopia()) {
        LogAviso(kPDV, QStringLiteral("devolucao rapida recusada"), QStringLiteral("o caixa esta sem o servidor"));
        Avisar(QString::fromUtf8("Devolução"), QString::fromUtf8("Sem o servidor não dá para fazer a devolução: ela fica para quando o "
                                                                 "servidor voltar."));
        return;
    }
    {
        TfrmDevolucaoPDV janela(d, this);
        janela.exec();
    }
    FocarProduto();
}

// Ctrl+T: the card terminal's administrative menu (started first when it is
// not yet); a company on the SuperTEF service has its transactions query there.
void TFrmPDV::AdministrativoTefClick() {
    if (EmpresaUsaSuperTef(d)) {
        btnTefClick();
        return;
    }
    if (!InicializaTef(d)) return;
    EquipamentosDoComputador().AdministrativoTef(d);
    FocarProduto();
}
