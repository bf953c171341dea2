// The payment screen's F7: the sale's NF-e checked, written (or the open one
// reopened), reviewed in the editor, and the sale marked and closed when the
// note left the editor transmitted or in contingency.
#include "checkout/NFeNoFechamento.h"

#include "checkout/DesfechosVenda.h"
#include "checkout/FechaVenda.h"
#include "checkout/NFeDaVenda.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "schema/localcopy/ModoLocal.h"

namespace {
// Area name under which the failure in EmitirNFe is logged.
const QString kFiscal = QStringLiteral("Fiscal");

// The holder is created at its first use, so installing a review works whatever the order in which
// the program's static objects are built. It stays null until DefinirRevisaoNFe runs.
std::shared_ptr<IRevisaoNFe>& Instalada() {
    static std::shared_ptr<IRevisaoNFe> r;
    return r;
}
}  // namespace

// Installing again replaces the earlier review, and passing null removes it. RevisaoNFe hands out
// a plain pointer that does not keep the object alive, so it should not be kept across a new
// installation.
void DefinirRevisaoNFe(std::shared_ptr<IRevisaoNFe> revisao) { Instalada() = std::move(revisao); }
IRevisaoNFe* RevisaoNFe() { return Instalada().get(); }

// True means that the note was concluded and the sale marked. A declined question, a refusal, an
// unfinished note and an error all give false and leave vFinalizou unset.
bool TFechaVenda::EmitirNFe() {
    if (!m_dados.TerminalCaixa || vFinalizou) return false;
    if (!ConfirmarDesfecho(m_codigo, QStringLiteral("Emitir a NF-e (modelo 55) desta venda?"))) return false;
    if (!NFeDaVenda::ClienteIdentificadoParaNFe(m_dados, m_codigo)) {
        Avisar(QStringLiteral("Falta preencher"),
               QString::fromUtf8("Para emitir NFe (modelo 55) selecione um cliente identificado com CPF ou CNPJ válido.\r\n"
                                 "O consumidor final padrão (sem identificação) não pode receber NFe modelo 55."));
        return false;
    }
    QString faltas;
    if (!NFeDaVenda::CadastroCompletoParaNFe(m_dados, m_codigo, faltas)) {
        if (TModoLocal::Ativo()) {
            Avisar(QStringLiteral("Sem o servidor"),
                   QString::fromUtf8("Não é possível emitir NF-e. Cadastro do cliente incompleto:\r\n\r\n") + faltas +
                       QString::fromUtf8("\r\n\r\nSem o servidor o cadastro não se completa: emita a NFC-e com o CPF ou o CNPJ "
                                         "do cliente, ou espere o servidor voltar."));
        } else if (Confirmar(QString::fromUtf8("Atenção"),
                             QString::fromUtf8("Não é possível emitir NFe. Cadastro do cliente incompleto:\r\n\r\n") + faltas +
                                 QString::fromUtf8("\r\n\r\nDeseja completar o cadastro do cliente agora?"))) {
            // Completing the register does not resume the emission: the method still returns false
            // below, and the next call checks the customer again from the start.
            if (IRevisaoNFe* r = RevisaoNFe()) r->AbrirCadastroDoCliente(m_dados, m_codigo);
            else Informar(QStringLiteral("Cliente"), QString::fromUtf8("Disponível em breve"));
        }
        return false;
    }
    if (const QString emitido = NFeDaVenda::DocumentoJaEmitido(m_dados, m_codigo); !emitido.isEmpty()) {
        Avisar(QString::fromUtf8("Atenção"), emitido);
        return false;
    }
    auto progresso = [this](const QString& t, int p) {
        if (Progresso) Progresso(t, p);
    };
    try {
        progresso(QStringLiteral("Conferindo a venda"), 10);
        progresso(QStringLiteral("Preparando a NF-e"), 25);
        // The note is in the database before the editor opens. From here a false result leaves it
        // written, and the next call gets the same open note back instead of a second one.
        const int nota = NFeDaVenda::GerarNFeDaVenda(m_dados, m_codigo);
        progresso(QStringLiteral("Levando a venda para a nota"), 40);
        progresso(QStringLiteral("Levando os itens para a nota"), 55);
        IRevisaoNFe* revisao = RevisaoNFe();
        bool concluida = false;
        if (revisao) concluida = revisao->AbrirNFeParaRevisao(m_dados, nota);
        else Informar(QStringLiteral("NF-e"), QString::fromUtf8("A NF-e foi gravada. A revisão da nota: Disponível em breve"));
        progresso(QStringLiteral("Abrindo a nota para revisão"), 90);
        // Without an installed review concluida stays false, so a note that was merely written
        // never closes the sale.
        if (!concluida) return false;
        NFeDaVenda::MarcarVendaComNFe(m_dados, m_codigo, nota);
        // Set after the marking has returned: if MarcarVendaComNFe raises, the screen does not
        // take the sale as finished.
        vFinalizou = true;
        return true;
    } catch (const std::exception& e) {
        const QString texto = MensagemDaExcecao(e);
        LogErro(kFiscal, QStringLiteral("falha ao preparar a NF-e 55 a partir da venda"),
                QStringLiteral("venda %1 | %2").arg(m_codigo).arg(texto));
        MostrarErro(QStringLiteral("Falha"), QStringLiteral("Erro ao preparar NFe: ") + texto);
        return false;
    }
}
