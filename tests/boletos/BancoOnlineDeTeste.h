#pragma once
// The boleto shop registering online at a bank simulated on loopback: the
// configuration with the client certificate and protected secrets, titles
// 10, 11 and 12 (boletos 101..103) of sale 7 at 100.00 each, and an operator
// who answers the dialogs as scripted (each one's default otherwise).
#include "boletos/BoletosDeTeste.h"
#include "boletos/ModuloBoletoCBR.h"
#include "boletos/emissao/EmissaoBoleto.h"
#include "core/data/ModuloBoleto.h"
#include "core/data/Segredos.h"
#include "core/data/ServicosVizinhos.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/boleto/ApiBanco.h"
#include "sim/banco/ApiDoBancoSimulada.h"

#include <QThread>
#include <deque>
#include <memory>


// The shop's charging configuration registering online at `tipo` in
// homologation, with the client certificate and protected secrets.
inline QStringList SqlOnline(const QString& tipo, int banco, const QString& pfx) {
    return {QStringLiteral("update CBR_CONFIG set TIPOCOBRANCA = '%1', CODBANCO = %2, FORMA_REGISTRO = 'A', WS_AMBIENTE = 1, "
                           "WS_CLIENT_ID = 'cliente-banco', WS_CLIENT_SECRET = '%3', WS_KEY_USER = '%4', WS_ARQ_PFX = '%5', "
                           "WS_SENHA_PFX = '%6', PIX_INDICADOR = 'N', CARTEIRA = '1'")
                .arg(tipo)
                .arg(banco)
                .arg(ProtegerSegredo(QStringLiteral("segredo-banco")), ProtegerSegredo(QStringLiteral("chave-asaas")), pfx,
                     ProtegerSegredo(QStringLiteral("senha-pfx")))};
}

inline QString EscreverPfx(const QString& caminho) {
    return CertificadosDeTeste::Gravar(caminho, CertificadosDeTeste::Pfx(QStringLiteral("12345678000195"),
                                                                          QStringLiteral("LOJA BOLETO LTDA"), QStringLiteral("senha-pfx")));
}

// Titles 10, 11 and 12 (boletos 101..103) of sale 7, 100.00 each.
class Online : public LojaDoBoleto {
protected:
    void SetUp() override {
        LojaDoBoleto::SetUp();
        for (int i = 0; i < 3; ++i) {
            Sql(SqlTituloBoleto(10 + i, 101 + i, "100.00"));
            Sql(QStringLiteral("update CRECEBER set FK_VENDA = 7 where CODIGO = %1").arg(10 + i));
        }
        InstalarBoletos();
        // The operator takes each dialog's default unless told which button.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p;
            if (respostas.empty()) return TRespostaDialogo{p.padrao, {}};
            const QString r = respostas.front();
            respostas.pop_front();
            return TRespostaDialogo{static_cast<int>(p.botoes.indexOf(r)), {}};
        });
    }
    // The bank (a new one each call) and the configuration registering there;
    // a lost answer is held past the client's 3 s.
    void Abrir(const QString& tipo, int banco, const QString& secret = QStringLiteral("segredo-banco")) {
        banco_ = std::make_unique<TApiDoBancoSimulada>(tipo, QStringLiteral("cliente-banco"), secret);
        banco_->DefinirAtrasoDaRespostaPerdida(4500);
        ASSERT_TRUE(boleto::TClienteApiBanco::DefinirBancoLocal(banco_->Base(), banco_->ArquivoCA(), 1500, 1500));
        for (const QString& sql : SqlOnline(tipo, banco, EscreverPfx(NaPasta(QStringLiteral("cliente.pfx"))))) Sql(sql);
    }
    // Until the simulated bank has sent the answer it held.
    static void EsperarRespostaPerdida() { QThread::msleep(1700); }
    void TearDown() override {
        DefinirApresentadorDialogo({});
        InstalarModuloBoleto(nullptr);
        ServicosVizinhos().GanchoEstornoFinanceiro = {};
        boleto::TClienteApiBanco::DefinirBancoLocal({}, {});
        banco_.reset();
        LojaDoBoleto::TearDown();
    }
    QString Emitir(const QList<int>& titulos, QList<TBoletoEmitido>* emitidos = nullptr) {
        try {
            const QList<TBoletoEmitido> e = EmitirBoletos(*dados, titulos, NaPasta(QStringLiteral("pdf")));
            if (emitidos) *emitidos = e;
        } catch (const std::exception& e) {
            return MensagemDaExcecao(e);
        }
        return {};
    }
    QString Estado(int titulo) {
        return Texto(QStringLiteral("select coalesce(REGISTRO_STATUS, '-') || '|' || coalesce(REGISTRO_HISTORICO, '') from CRECEBER "
                                    "where CODIGO = %1").arg(titulo));
    }
    QString Gerenciador(int titulo) {
        return Texto(QStringLiteral("select list(STATUS, ',') from BOLETO_GERENCIADOR where FK_CRECEBER = %1").arg(titulo));
    }
    std::unique_ptr<TApiDoBancoSimulada> banco_;
    QList<TPedidoDialogo> dialogos;
    std::deque<QString> respostas;  // captions of the buttons to press, in order
};
