/*
 * Extends the shop fixture so that a note can travel from the database to a simulated authority
 * and back. SetUp fills in the rows that issuing reads, starts the simulator, redirects the
 * service addresses to it, installs a dialog presenter and saves note 900. Tests queue answers,
 * call Transmitir and then inspect the dialogs, the PDF path and the closing flag it leaves in the
 * fixture. The hooks are global to the process, so TearDown must undo them before the fixture goes
 * away.
 */
#pragma once
// A shop set up to issue NF-e against the simulated authority: its company,
// certificate, schemas and a saved note of two lines; F3 run through the
// transmission rules with every dialog recorded and answered.
#include "fiscal/nfe/LojaNFe.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "fiscal/nfe/MontagemXMLNFe.h"
#include "fiscal/nfe/NotaNFe.h"
#include "fiscal/nfe/NumeracaoFiscal.h"
#include "fiscal/nfe/RegrasItemNFe.h"
#include "fiscal/nfe/TransmissaoNFe.h"
#include "platform/base/Relogio.h"
#include "platform/fiscal/CertificadosDeTeste.h"
#include "platform/fiscal/ClienteSefaz.h"
#include "platform/fiscal/NotasDeTeste.h"
#include "sim/sefaz/SefazSimulada.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {
class LojaEmissora : public TesteLojaNFe {
protected:
    void SetUp() override {
        TesteLojaNFe::SetUp();
        // F3 as the rules do it by themselves, whatever an earlier test of
        // the process installed (the screens' contingency steps, the e-mail).
        DefinirContingenciaEditorNFe({});
        DefinirEnvioEmailNFe({});
        TNumeracaoFiscal::DefinirConsultaDeChave({});
        Sql("update EMPRESA set CNPJ = '11.222.333/0001-81', IE = '110.042.490.114', RAZAO = 'LOJA DE TESTE LTDA', "
            "FANTASIA = 'LOJA', ENDERECO = 'RUA DAS FLORES', NUMERO = '100', BAIRRO = 'CENTRO', ID_CIDADE = '3550308', "
            "CIDADE = 'SAO PAULO', UF = 'SP', ID_UF = '35', CEP = '01001000', ATIVAR_REFORMA = FALSE, ENVIAR_EMAIL_NFE = 'N' "
            "where CODIGO = 1");
        // The password stored here must open the PFX written below, which is built with the same
        // "pfx". Passing the three values to one arg call replaces them in a single pass, so a
        // percent sign inside the protected text is not taken for a placeholder.
        Sql(QStringLiteral("update VENDAS_PARAMETROS set AMBIENTE = 1, UF = 'SP', SENHACERTIFICADO = '%1', PATHSCHEMAS = '%2', "
                           "PATHSCHEMAS_NFE = '%2', PATHPDF_NFE = '%3' where EMPRESA = 1")
                .arg(ProtegerSegredo("pfx"), NotasDeTeste::PastaEsquemas(), pasta.filePath("pdf")));
        Sql("update PESSOA set CNPJ = '11444777000161', IE = '', ISENTO = '2', CODMUN = '3550308', MUNICIPIO = 'SAO PAULO', "
            "EMAIL1 = 'cliente@loja.test' where CODIGO = 5");
        Sql("update PRODUTO set CSTS = '01', ALIQ_PIS = 1.65, ALIQ_COF = 7.6 where CODIGO in (1, 2)");
        // The simulator must exist before its address is read on the next line.
        sim = std::make_unique<TSefazSimulada>(NotasDeTeste::PastaEsquemas());
        EnderecosSefaz::DefinirBaseDeTeste(sim->Base());
        // Goes into the same temporary folder that Transmissao hands over as the certificate
        // folder.
        CertificadosDeTeste::Gravar(pasta.filePath("loja.pfx"),
                                    CertificadosDeTeste::Pfx(NotasDeTeste::CnpjEmitente, "LOJA DE TESTE LTDA", "pfx"));
        // The lambda captures this, so it must be removed before the fixture is destroyed. Queued
        // buttons are tried first, then the text prompt, then a default button.
        DefinirApresentadorDialogo([this](const TPedidoDialogo& p) {
            dialogos << p.titulo + QStringLiteral(" | ") + p.mensagem;
            pedidos.push_back(p);
            // The first queued answer that the dialog offers is taken out and used; the ones
            // before it stay queued. With {"Nao", "Sim"} queued and a dialog offering just "Sim",
            // index 1 is consumed and "Nao" waits for a later dialog.
            for (int i = 0; i < respostas.size(); ++i)
                if (p.botoes.contains(respostas[i])) return TRespostaDialogo{int(p.botoes.indexOf(respostas.takeAt(i))), {}};
            // Reached when no queued button matched: the prompt is confirmed with button 1 and the
            // next queued text, or the standing justification once the queue is empty.
            if (p.forma == TPedidoDialogo::Forma::Texto)
                return TRespostaDialogo{1, textos.isEmpty() ? justificativa : textos.takeFirst()};
            for (const QString& b : {QStringLiteral("Sim"), QStringLiteral("Excluir")})
                if (p.botoes.contains(b)) return TRespostaDialogo{int(p.botoes.indexOf(b)), {}};
            return TRespostaDialogo{0, {}};
        });
        // Comes last because posting the lines reads the products, customer and company prepared
        // above.
        NovaNota(900, 7);
    }
    void TearDown() override {
        Relogio::Soltar();
        TNumeracaoFiscal::DefinirConsultaDeChave({});
        // What a test installed as the program does (the screens' F3 steps, the
        // e-mail window) is not left for the next test of the process.
        DefinirContingenciaEditorNFe({});
        DefinirEnvioEmailNFe({});
        DefinirApresentadorDialogo({});
        EnderecosSefaz::DefinirBaseDeTeste({});
        // The address was cleared just before, so nothing is directed to a simulator that has
        // stopped.
        sim.reset();
        TesteLojaNFe::TearDown();
    }
    // A saved note of two lines (2 x product 1, 3 x product 2: 50,00).
    void NovaNota(int codigo, int numero) {
        Sql(QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, SERIE, MODELO, CNF, FKEMPRESA, ID_EMITENTE, ID_CLIENTE, CFOP, "
                           "SITUACAO, FINALIDADE, MOVIMENTO, DESCONTO, FRETE, SEGURO, OUTROS, DATA_EMISSAO, DATA_SAIDA, INDPAG, "
                           "TPPAG, TIPO_FRETE) values (%1, %2, '1', '55', '12345678', 1, 1, 5, 5102, '1', '0', 'S', 0, 0, 0, 0, "
                           "CURRENT_DATE, CURRENT_DATE, 0, 0, '5')").arg(codigo).arg(numero));
        // The header row must already be in the table, since the note object is opened by its
        // code.
        TNotaNFe nota(*dados, codigo);
        for (const auto& [produto, qtd] : {std::pair{1, "2"}, std::pair{2, "3"}}) {
            TLinhaNFe l = nota.NovaLinha();
            nota.TrocarProduto(l, produto);
            l.QTD = Q(qtd);
            l.TOTAL = TotalDaLinhaNFe(l.QTD, l.PRECO);
            nota.GravarLinha(l, TEdicaoLinhaNFe{});
        }
        // The shop moves stock on save, so this also takes 2 units of product 1 and 3 of product
        // 2.
        nota.Gravar();
    }
    // Returns the transmission configured but not started, so a test can adjust it first. The
    // simulator's CA file lets the client accept its TLS certificate.
    std::unique_ptr<TTransmissaoNFe> Transmissao(int codigo = 900) {
        auto t = std::make_unique<TTransmissaoNFe>(*dados, codigo);
        t->DefinirPastaCertificados(pasta.path());
        t->DefinirArquivoCAs(sim->ArquivoCA());
        t->DefinirPastaEsquemas(NotasDeTeste::PastaEsquemas());
        return t;
    }
    // Clears what the previous run recorded but leaves respostas and textos alone, so answers
    // queued before the call are still there. An exception becomes an "erro | " entry in dialogos
    // instead of leaving the method.
    QString Transmitir(int codigo = 900) {
        dialogos.clear();
        pedidos.clear();
        auto t = Transmissao(codigo);
        try {
            t->Transmitir();
        } catch (const std::exception& e) {
            dialogos << QStringLiteral("erro | ") + QString::fromUtf8(e.what());
        }
        pdf = t->PdfDanfe();
        fechou = t->FecharEditor();
        // Read back from the database, so the test sees what was stored and not the state of the
        // object.
        return Texto(QStringLiteral("select SITUACAO from NFE_MASTER where CODIGO = %1").arg(codigo));
    }
    TNFe Montar(int codigo = 900) {
        TMontagemXMLNFe m(*dados);
        TNFe n = m.MontarXMLNFe(codigo, QStringLiteral("7"));
        // Read after the XML is built and before the builder goes out of scope.
        devolucao = m.Devolucao();
        return n;
    }
    // Gives the exception's text, or an empty string when f finishes normally.
    QString Erro(const std::function<void()>& f) {
        try {
            f();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return {};
    }
    TSefazSimulada::TPasso Passo(int cStat, int semResposta = 0) {
        TSefazSimulada::TPasso p;
        p.cStat = cStat;
        p.segundosSemResposta = semResposta;
        return p;
    }

    QTemporaryDir pasta;
    std::unique_ptr<TSefazSimulada> sim;
    QStringList dialogos;
    QString pdf;
    bool fechou = false;
    TReferenciaDevolucao devolucao;
    QString justificativa = QStringLiteral("Cliente desistiu da compra");
    QStringList textos;   // answers to the next text prompts, in order
    QStringList respostas;   // buttons to press when a dialog offers them, in order
    std::vector<TPedidoDialogo> pedidos;   // every dialog shown
};
}  // namespace
