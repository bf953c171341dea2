#include "fiscal/nfe/AcoesConsoleNFe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "fiscal/nfe/AvisoChatNFe.h"
#include "fiscal/nfe/DmNFe.h"
#include "fiscal/nfe/ImpressaoNFe.h"
#include "core/data/Rede.h"
#include "fiscal/nfe/MensagemSEFAZ.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
const QString kNFe = QStringLiteral("NFe");
const QString kVazia = QStringLiteral("\r\n\r\n");

// The failure shown to the user, translated, with the text as it came.
void MostrarFalha(const QString& titulo, const QString& texto) {
    int cStat = 0;
    const TMensagemSEFAZ m = EhRejeicaoSEFAZ(texto, &cStat) && cStat != 0 ? TraduzirCStat(cStat, texto) : TraduzirErroSEFAZ(texto);
    MostrarErro(m.Titulo.isEmpty() ? titulo : m.Titulo,
                (m.Descricao.isEmpty() ? texto : m.Descricao) + (m.AcaoSugerida.trimmed().isEmpty() ? QString() : kVazia + m.AcaoSugerida.trimmed()),
                {texto});
}
}  // namespace

namespace AcoesConsoleNFe {

TFaixaProposta FaixaProposta(TDados& d, int nota, int anoAtual) {
    TFaixaProposta f;
    f.ano = anoAtual;
    TConsulta e(d.Conexao, QStringLiteral("select NFE_SERIE from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(d.idEmpresa);
    e.Abrir();
    f.serie = e.Vazia() ? QString() : e.Campo(0).ComoTexto().trimmed();
    if (f.serie.isEmpty()) f.serie = QStringLiteral("1");
    if (nota <= 0) return f;
    TConsulta n(d.Conexao, QStringLiteral("select NUMERO, SERIE, MODELO, DATA_EMISSAO from NFE_MASTER where CODIGO = :C"));
    n.Param("C").ComoInteiro(nota);
    n.Abrir();
    if (n.Vazia() || n.Campo(0).ComoInteiro() <= 0) return f;
    f.faixa = n.Campo(0).ComoTexto();
    if (!n.Campo(1).ComoTexto().trimmed().isEmpty()) f.serie = n.Campo(1).ComoTexto().trimmed();
    if (!n.Campo(2).ComoTexto().trimmed().isEmpty()) f.modelo = n.Campo(2).ComoTexto().trimmed();
    if (!n.Campo(3).EhNulo()) f.ano = n.Campo(3).ComoData().year();
    return f;
}

bool EscolherEImprimir(TDados& d, int nota, const QString& pergunta, const QStringList& normalSo) {
    const int escolha = Escolher(QStringLiteral("Imprimir a NF-e"), pergunta,
                                 {QStringLiteral("Normal"), QStringLiteral("Simplificado"), QStringLiteral("Fechar")},
                                 {QStringLiteral("Normal: DANFE completo, em retrato, com todos os quadros da nota."),
                                  QStringLiteral("Simplificado: Modelo reduzido, com os campos essenciais da nota.")},
                                 QStringLiteral("Fechar: fecha esta escolha (Esc)"));
    if (escolha != 0 && escolha != 1) return false;
    const TNotaParaImprimir n = NotaParaImprimir(d, nota);
    if (!n.existe || (escolha == 0 && !normalSo.isEmpty() && !normalSo.contains(n.situacao))) return false;
    const QString terminal = d.nometerminal.trimmed().isEmpty() ? Getcomputer() : d.nometerminal.trimmed();
    try {
        if (escolha == 0)
            ImpressaoNFe::ImprimirNFe(d.Conexao, d.idEmpresa, terminal, n.xml, n.situacao, QStringLiteral("NFe"), n.tribFederal,
                                      n.tribMunicipal, n.tribEstadual);
        else
            ImpressaoNFe::ImprimirDanfeSimplificado(d.Conexao, d.idEmpresa, terminal, n.xml, n.situacao, n.tribFederal,
                                                    n.tribMunicipal, n.tribEstadual);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Imprimir"), MensagemDaExcecao(e));
        return false;
    }
    return true;
}

TNotaParaImprimir NotaParaImprimir(TDados& d, int nota) {
    TConsulta q(d.Conexao, QStringLiteral("select XML, SITUACAO, TRIB_FED, TRIB_MUN, TRIB_EST from NFE_MASTER where CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Abrir();
    TNotaParaImprimir r;
    if (q.Vazia()) return r;
    r.existe = true;
    r.xml = q.Campo(0).EhNulo() ? QString() : q.Campo(0).ComoTexto();
    r.situacao = q.Campo(1).ComoTexto().trimmed();
    r.tribFederal = q.Campo(2).EhNulo() ? Decimal() : q.Campo(2).ComoDecimal();
    r.tribMunicipal = q.Campo(3).EhNulo() ? Decimal() : q.Campo(3).ComoDecimal();
    r.tribEstadual = q.Campo(4).EhNulo() ? Decimal() : q.Campo(4).ComoDecimal();
    return r;
}


QString RecusaDaInutilizacao(TDados& d, const QString& modelo, const QString& serie, int inicial, int final) {
    if (final < inicial) return {};
    TConsulta q(d.Conexao, QStringLiteral("select NUMERO, trim(SITUACAO) from NFE_MASTER where FKEMPRESA = :E and MODELO = :M "
                                          "and SERIE = :S and NUMERO between :I and :F order by NUMERO"));
    q.Param("E").ComoInteiro(d.idEmpresa);
    q.Param("M").ComoTexto(modelo.trimmed());
    q.Param("S").ComoTexto(serie.trimmed());
    q.Param("I").ComoInteiro(inicial);
    q.Param("F").ComoInteiro(final);
    q.Abrir();
    for (; !q.Eof(); q.Proximo()) {
        const int numero = q.Campo(0).ComoInteiro();
        const QString s = q.Campo(1).ComoTexto();
        if (s == QLatin1String("7"))
            return QStringLiteral("A NF-e número %1 foi emitida em contingência: o número já é documento, e o DANFE dela saiu com "
                                  "ele. Ela não se inutiliza -- transmita a nota (aba Contingência, Alterar e Transmitir).").arg(numero);
        // An authorised or cancelled note is a document too: voiding its
        // number would contradict what the authority already holds.
        if (s == QLatin1String("2") || s == QLatin1String("3"))
            return QStringLiteral("A NF-e número %1 já foi %2 na Sefaz: o número é documento e não se inutiliza. Tire-o da faixa.")
                .arg(numero).arg(s == QLatin1String("2") ? QStringLiteral("autorizada") : QStringLiteral("cancelada"));
        // A denied note's number is used for good, and a duplicate's may be the
        // authority's own: neither is rewritten as voided.
        if (s == QLatin1String("6"))
            return QStringLiteral("A NF-e número %1 teve o uso denegado na Sefaz: o número já está usado e não se inutiliza. "
                                  "Tire-o da faixa.").arg(numero);
        if (s == QLatin1String("4"))
            return QStringLiteral("A NF-e número %1 está em duplicidade na Sefaz: consulte a nota antes de mexer no número. "
                                  "Tire-o da faixa.").arg(numero);
    }
    return {};
}

namespace {
// A number the counter gave out without a note, once voided, leaves the bell
// in the same write that records the voided number.
void MarcarReservaInutilizada(TDados& d, TTransacao& tr, const QString& modelo, const QString& serie, int numero) {
    if (modelo.trimmed() != QLatin1String("55")) return;
    TConsulta r(d.Conexao, QStringLiteral("update NFE_NUMERO_RESERVADO set SITUACAO = 'I', MOTIVO = 'inutilizado na Sefaz' "
                                          "where FKEMPRESA = :E and SERIE = :S and NUMERO = :N and SITUACAO = 'P'"),
                &tr);
    r.Param("E").ComoInteiro(d.idEmpresa);
    r.Param("S").ComoTexto(serie.trimmed());
    r.Param("N").ComoInteiro(numero);
    r.Executar();
}
}  // namespace

void GravarInutilizadas(TDados& d, const QString& modelo, const QString& serie, int inicial, int final) {
    for (int n = inicial; n <= final; ++n) {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta u(d.Conexao, QStringLiteral("update NFE_MASTER set SITUACAO = '5' where NUMERO = :N and FKEMPRESA = :E "
                                                  "and MODELO = :M and SERIE = :S"), &tr);
            u.Param("N").ComoInteiro(n);
            u.Param("E").ComoInteiro(d.idEmpresa);
            u.Param("M").ComoTexto(modelo.trimmed());
            u.Param("S").ComoTexto(serie.trimmed());
            u.Executar();
            MarcarReservaInutilizada(d, tr, modelo, serie, n);
            if (u.RegistrosAfetados() > 0) return;
            TConsulta i(d.Conexao, QStringLiteral("insert into NFE_MASTER (CODIGO, NUMERO, CHAVE, MODELO, SERIE, DATA_EMISSAO, DATA_SAIDA, "
                                                  "ID_EMITENTE, FKEMPRESA, ID_CLIENTE, FK_USUARIO, FK_CAIXA, FK_VENDEDOR, SUBTOTAL, TOTAL, "
                                                  "SITUACAO) values (:C, :N, 'CHAVE NÃO GERADA', :M, :S, :D, :D, :E, :E, 0, 0, 0, 0, 0, 0, "
                                                  "'5')"), &tr);
            i.Param("C").ComoInteiro(d.CodigoNFe(QStringLiteral("NFE_MASTER")));
            i.Param("N").ComoInteiro(n);
            i.Param("M").ComoTexto(modelo.trimmed());
            i.Param("S").ComoTexto(serie.trimmed());
            i.Param("D").ComoData(Relogio::Agora().date());
            i.Param("E").ComoInteiro(d.idEmpresa);
            i.Executar();
        });
    }
}

bool Inutilizar(TDados& d, TdmNFe& dm, int ano, const QString& modelo, const QString& serie, int inicial, int final,
                const QString& justificativa) {
    if (justificativa.size() < 15) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Justificativa de Inutilização deve ter mais de 15 caracteres!"));
        return false;
    }
    // The authority's numbers have at most nine digits, the range goes upward.
    if (inicial < 1 || final < inicial || final > 999999999) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("Informe o número inicial e o final da faixa, por exemplo 101-103."));
        return false;
    }
    const QString recusa = RecusaDaInutilizacao(d, modelo, serie, inicial, final);
    if (!recusa.isEmpty()) {
        Avisar(recusa.contains(QLatin1String("contingência")) ? QStringLiteral("Nota em contingência") : QStringLiteral("Número já usado"),
               recusa);
        return false;
    }
    TConsulta e(d.Conexao, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(d.idEmpresa);
    e.Abrir();
    const QString cnpj = e.Vazia() ? QString() : e.Campo(0).ComoTexto();
    try {
        if (!dm.Inutilizar(justificativa, cnpj, QString::number(ano), modelo, serie, inicial, final, QStringLiteral("NFe")))
            return false;
    } catch (const EInutilizacaoNaoHomologada& ex) {
        if (ex.cStat == 563) GravarInutilizadas(d, modelo, serie, inicial, final);
        AvisoChatNFe::LogTelegramBot(d, QStringLiteral("TfrmConsNFe.btnInutilizar"), ex.Mensagem());
        LogErro(QStringLiteral("Fiscal"), QStringLiteral("inutilizacao de NF-e recusada"),
                QStringLiteral("cStat %1 - %2").arg(ex.cStat).arg(ex.Mensagem()));
        MostrarErro(ex.Titulo, ex.Texto, {ex.Mensagem()});
        return false;
    } catch (const std::exception& ex) {
        AvisoChatNFe::LogTelegramBot(d, QStringLiteral("TfrmConsNFe.btnInutilizar"), MensagemDaExcecao(ex));
        LogErro(QStringLiteral("Fiscal"), QStringLiteral("inutilizacao de NF-e recusada"), QStringLiteral("cStat 0 - ") + MensagemDaExcecao(ex));
        MostrarFalha(QStringLiteral("Inutilização não feita"), MensagemDaExcecao(ex));
        return false;
    }
    GravarInutilizadas(d, modelo, serie, inicial, final);
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Inutilizado com sucesso!"));
    return true;
}

bool CartaCorrecao(TDados& d, TdmNFe& dm, int nota, const QString& correcao) {
    // The letter is stored before it is sent: a text the authority's layout
    // refuses (15 to 1000 characters) is never stored nor sent.
    const int tamanho = int(correcao.trimmed().size());
    if (tamanho < 15 || tamanho > 1000) {
        Avisar(QStringLiteral("Atenção"), QStringLiteral("A correção deve ter de 15 a 1000 caracteres (tem %1).").arg(tamanho));
        return false;
    }
    TConsulta n(d.Conexao, QStringLiteral("select CHAVE, FKEMPRESA from NFE_MASTER where CODIGO = :C"));
    n.Param("C").ComoInteiro(nota);
    n.Abrir();
    if (n.Vazia()) return false;
    const QString chave = n.Campo(0).ComoTexto().trimmed();
    const int empresa = n.Campo(1).ComoInteiro();
    int sequencia = 1, codigo = 0;
    // The letter is stored before it is sent, whatever the answer.
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        TConsulta s(d.Conexao, QStringLiteral("select coalesce(max(SEQUENCIA), 0) + 1 from NFE_CARTA where FK_NFE = :C"), &tr);
        s.Param("C").ComoInteiro(nota);
        s.Abrir();
        sequencia = s.Campo(0).ComoInteiro();
        TConsulta i(d.Conexao, QStringLiteral("insert into NFE_CARTA (CODIGO, FK_NFE, SEQUENCIA, FK_EMPRESA, DATA, CORRECAO) values "
                                              "(:K, :C, :S, :E, :D, :T)"), &tr);
        codigo = d.CodigoNFe(QStringLiteral("NFE_CARTA"));
        i.Param("K").ComoInteiro(codigo);
        i.Param("C").ComoInteiro(nota);
        i.Param("S").ComoInteiro(sequencia);
        i.Param("E").ComoInteiro(empresa);
        i.Param("D").ComoData(Relogio::Agora().date());
        i.Param("T").ComoTexto(correcao);
        i.Executar();
    });
    TConsulta e(d.Conexao, QStringLiteral("select CNPJ from EMPRESA where CODIGO = :E"));
    e.Param("E").ComoInteiro(empresa);
    e.Abrir();
    TdmNFe::TCartaRegistrada carta;
    try {
        dm.CartaCorrecao(chave, e.Vazia() ? QString() : e.Campo(0).ComoTexto(), sequencia, correcao, QStringLiteral("NFe"), &carta);
    } catch (const std::exception& ex) {
        // The user sees why the letter was not registered.
        AvisoChatNFe::LogTelegramBot(d, QStringLiteral("TfrmConsNFe.btnCorrecao"), MensagemDaExcecao(ex));
        LogErro(kNFe, QStringLiteral("carta de correcao nao registrada"), QStringLiteral("nota %1: %2").arg(nota).arg(MensagemDaExcecao(ex)));
        MostrarFalha(QStringLiteral("Carta de correção não registrada"), MensagemDaExcecao(ex));
        return false;
    }
    // The registered event kept with the letter, as the cancellation's is with the note.
    try {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            TConsulta u(d.Conexao, QStringLiteral("update NFE_CARTA set XML = :X where CODIGO = :K"), &tr);
            u.Param("X").ComoTexto(QString::fromUtf8(carta.procEventoNFe));
            u.Param("K").ComoInteiro(codigo);
            u.Executar();
        });
    } catch (const std::exception& ex) {
        LogErro(kNFe, QStringLiteral("carta de correcao registrada sem o XML gravado"),
                QStringLiteral("nota %1: %2").arg(nota).arg(MensagemDaExcecao(ex)));
    }
    const QString impressao = !carta.erroImpressao.isEmpty()
                                  ? QStringLiteral("A carta não foi impressa: ") + carta.erroImpressao
                                  : QStringLiteral("A carta impressa está também em ") + carta.pdf;
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("Carta de correção %1 registrada na Sefaz.").arg(sequencia), {},
                    impressao);
    return true;
}

bool Recuperar(TDados& d, TdmNFe& dm, int nota) {
    TConsulta n(d.Conexao, QStringLiteral("select XML, TRIB_FED, TRIB_EST, TRIB_MUN from NFE_MASTER where CODIGO = :C"));
    n.Param("C").ComoInteiro(nota);
    n.Abrir();
    if (n.Vazia()) return false;
    try {
        dm.RecuperaNFe(nota, n.Campo(0).ComoTexto(), n.Campo(1).ComoDecimal(), n.Campo(2).ComoDecimal(), n.Campo(3).ComoDecimal(),
                       QStringLiteral("NFe"));
    } catch (const std::exception& ex) {
        AvisoChatNFe::LogTelegramBot(d, QStringLiteral("TfrmConsNFe.RecuperaNFe"), MensagemDaExcecao(ex));
        LogErro(kNFe, QStringLiteral("recuperar NF-e pela consulta"), QStringLiteral("nota %1: %2").arg(nota).arg(MensagemDaExcecao(ex)));
        MostrarFalha(QStringLiteral("Nota não recuperada"), MensagemDaExcecao(ex));
        return false;
    }
    InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("NF-e recuperada: a Sefaz tem a nota autorizada, e o protocolo foi gravado."));
    return true;
}
}  // namespace AcoesConsoleNFe
