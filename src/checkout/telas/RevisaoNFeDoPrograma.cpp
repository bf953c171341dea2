// The payment screen's F7 review as the program installs it: the NF-e editor
// on the sale's note, opened from the point of sale, and the people register
// on the sale's customer.
#include "checkout/telas/RevisaoNFeDoPrograma.h"

#include "checkout/NFeDaVenda.h"
#include "checkout/NFeNoFechamento.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/telas/FrmCadNFe.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "registers/telas/FrmCadPessoa.h"
#include "ui/kit/Botao.h"

#include <QApplication>

namespace {
// Tag of an editor opened from the point of sale.
constexpr int kAbertaPeloPDV = 10;

class TRevisaoNFeDoPrograma : public IRevisaoNFe {
public:
    bool AbrirNFeParaRevisao(TDados& dados, int nota) override {
        {
            TfrmCadNFe editor(dados, nota, QApplication::activeWindow());
            editor.setProperty("tag", kAbertaPeloPDV);
            editor.btGravar->setEnabled(true);
            editor.btSair->setEnabled(true);
            editor.btTransmitir->setEnabled(false);
            editor.exec();
        }
        return NFeDaVenda::NotaConcluida(dados, nota);
    }
    void AbrirCadastroDoCliente(TDados& dados, int venda) override {
        try {
            int cliente = 0;
            TConsulta q(dados.Conexao, QStringLiteral("SELECT V.ID_CLIENTE FROM VENDAS_MASTER V JOIN PESSOA P ON P.CODIGO = "
                                                      "V.ID_CLIENTE WHERE V.CODIGO = :V"));
            q.Param("V").ComoInteiro(venda);
            q.Abrir();
            if (!q.Vazia()) cliente = q.Campo(0).ComoInteiro();
            if (cliente <= 0) {
                Informar(QStringLiteral("Nada encontrado"), QString::fromUtf8("Cliente não encontrado no cadastro."));
                return;
            }
            TfrmCadPessoa cadastro(dados, cliente, QApplication::activeWindow());
            cadastro.exec();
        } catch (const std::exception& e) {
            MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao abrir o cadastro do cliente: ") + MensagemDaExcecao(e));
        }
    }
};
}  // namespace

void InstalarRevisaoNFe() { DefinirRevisaoNFe(std::make_shared<TRevisaoNFeDoPrograma>()); }
