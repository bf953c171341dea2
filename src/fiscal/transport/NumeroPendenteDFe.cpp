#include "fiscal/transport/NumeroPendenteDFe.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
QString Area(const TTabelaDFe& t) { return QString::fromLatin1(t.Modulo); }

int Maior(TConsulta& q) {
    q.Abrir();
    return q.Vazia() || q.Campo(0).EhNulo() ? 0 : q.Campo(0).ComoInteiro();
}
}  // namespace

QString SerieDFe(const QString& serie) {
    bool ok = false;
    const int n = serie.trimmed().toInt(&ok);
    return ok ? QString::number(n) : serie.trimmed().left(10);
}

int ProximoNumeroLivre(TConexao& c, const TTabelaDFe& t, int empresa, const QString& serie, TTransacao* tr) {
    const QString s = SerieDFe(serie);
    TConsulta a(c, QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2 WHERE %3 = :E AND CAST(%4 AS VARCHAR(10)) = :S")
                       .arg(QLatin1String(t.ColNumero), QLatin1String(t.Tabela), QLatin1String(t.ColEmpresa),
                            QLatin1String(t.ColSerie)),
                tr);
    a.Param("E").ComoInteiro(empresa);
    a.Param("S").ComoTexto(s);
    const int documentos = Maior(a);
    int pendentes = 0;
    try {
        TConsulta b(c, QStringLiteral("SELECT COALESCE(MAX(NUMERO), 0) FROM DFE_NUMERO_PENDENTE WHERE FKEMPRESA = :E "
                                      "AND SERIE = :S AND MODELO = :M"), tr);
        b.Param("E").ComoInteiro(empresa);
        b.Param("S").ComoTexto(s);
        b.Param("M").ComoTexto(CodigoModeloDFe(t.Doc));
        pendentes = Maior(b);
    } catch (const std::exception& e) {
        LogAviso(Area(t), QStringLiteral("numero pendente: tabela ilegivel"), MensagemDaExcecao(e));
    }
    return std::max(documentos, pendentes) + 1;
}

bool RegistrarNumeroPendente(TConexao& c, const TTabelaDFe& t, int documento, int empresa, const QString& serie,
                             int numeroAntigo, const QString& chaveDada, const QString& xml, int numeroNovo) {
    const QString chave = chaveDada.trimmed();
    if (documento <= 0 || numeroAntigo <= 0 || numeroNovo <= 0 || numeroNovo == numeroAntigo || chave.size() != 44) {
        LogErro(Area(t), QStringLiteral("numero pendente: dados insuficientes para registrar"),
                QStringLiteral("documento %1 | antigo %2 | novo %3 | chave \"%4\"")
                    .arg(documento).arg(numeroAntigo).arg(numeroNovo).arg(chave));
        return false;
    }
    try {
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta i(c, QStringLiteral("INSERT INTO DFE_NUMERO_PENDENTE (CODIGO, MODELO, FKEMPRESA, SERIE, NUMERO, CHAVE, "
                                          "XML, FK_DOCUMENTO, DATAHORA, SITUACAO, TENTATIVAS) VALUES "
                                          "(GEN_ID(GEN_DFE_NUMERO_PENDENTE, 1), :M, :E, :S, :N, :K, :X, :D, "
                                          "LOCALTIMESTAMP, 'P', 0)"), &tr);
            i.Param("M").ComoTexto(CodigoModeloDFe(t.Doc));
            i.Param("E").ComoInteiro(empresa);
            i.Param("S").ComoTexto(SerieDFe(serie));
            i.Param("N").ComoInteiro(numeroAntigo);
            i.Param("K").ComoTexto(chave);
            i.Param("X").ComoTexto(xml);
            i.Param("D").ComoInteiro(documento);
            i.Executar();
            TConsulta u(c, QStringLiteral("UPDATE %1 SET %2 = :N, CHAVE = NULL, XML = NULL, PROTOCOLO = NULL, "
                                          "ENVIO_SEM_RESPOSTA = NULL, CONT_RECUSA = NULL WHERE CODIGO = :C")
                               .arg(QLatin1String(t.Tabela), QLatin1String(t.ColNumero)), &tr);
            u.Param("N").ComoInteiro(numeroNovo);
            u.Param("C").ComoInteiro(documento);
            u.Executar();
            if (u.RegistrosAfetados() != 1)
                throw Excecao(QStringLiteral("o documento %1 nao foi encontrado para receber o numero novo").arg(documento));
        });
    } catch (const std::exception& e) {
        LogErro(Area(t), QStringLiteral("numero pendente: nao registrou"), MensagemDaExcecao(e));
        return false;
    }
    LogAviso(Area(t), NomeDocumentoDFe(t.Doc) + QStringLiteral(" sem resposta: numero guardado para regularizar"),
             QStringLiteral("documento %1 | numero %2 (chave %3) -> contingencia no numero %4")
                 .arg(documento).arg(numeroAntigo).arg(chave).arg(numeroNovo));
    return true;
}

int ContarPendentes(TConexao& c, const TTabelaDFe& t, const QString& situacao, int empresa) {
    try {
        TConsulta q(c, QStringLiteral("SELECT COUNT(*) FROM DFE_NUMERO_PENDENTE WHERE MODELO = :M AND SITUACAO = :S%1")
                           .arg(empresa > 0 ? QStringLiteral(" AND FKEMPRESA = :E") : QString()));
        q.Param("M").ComoTexto(CodigoModeloDFe(t.Doc));
        q.Param("S").ComoTexto(situacao);
        if (empresa > 0) q.Param("E").ComoInteiro(empresa);
        q.Abrir();
        return q.Campo(0).ComoInteiro();
    } catch (const std::exception&) {
        return 0;
    }
}

std::vector<TNumeroPendente> ListarPendentes(TConexao& c, const TTabelaDFe& t) {
    std::vector<TNumeroPendente> lista;
    try {
        TConsulta q(c, QStringLiteral("SELECT CODIGO, FKEMPRESA, SERIE, NUMERO, CHAVE, XML, COALESCE(FK_DOCUMENTO, 0), "
                                      "DATAHORA, COALESCE(TENTATIVAS, 0) FROM DFE_NUMERO_PENDENTE WHERE MODELO = :M "
                                      "AND SITUACAO = 'P' ORDER BY CODIGO"));
        q.Param("M").ComoTexto(CodigoModeloDFe(t.Doc));
        q.Abrir();
        for (; !q.Eof(); q.Proximo()) {
            TNumeroPendente p;
            p.Codigo = q.Campo(0).ComoInteiro();
            p.Empresa = q.Campo(1).ComoInteiro();
            p.Serie = q.Campo(2).ComoTexto().trimmed();
            p.Numero = q.Campo(3).ComoInteiro();
            p.Chave = q.Campo(4).ComoTexto().trimmed();
            p.Xml = q.Campo(5).ComoTexto();
            p.FkDocumento = q.Campo(6).ComoInteiro();
            p.DataHora = q.Campo(7).ComoDataHora();
            p.Tentativas = q.Campo(8).ComoInteiro();
            lista.push_back(p);
        }
    } catch (const std::exception& e) {
        LogErro(Area(t), QStringLiteral("numero pendente: lista ilegivel"), MensagemDaExcecao(e));
    }
    return lista;
}

bool MarcarDesfechoPendente(TConexao& c, const TTabelaDFe& t, int codigo, const QString& situacao, const QString& motivo,
                            bool contarTentativa, const QString& xml, const QString& xmlEvento) {
    Q_UNUSED(t);
    const bool resolvido = situacao == QLatin1String("N") || situacao == QLatin1String("C");
    QString sets = QStringLiteral("SITUACAO = :S, MOTIVO = :MOT, ULTIMA_TENTATIVA = LOCALTIMESTAMP, "
                                  "TENTATIVAS = COALESCE(TENTATIVAS, 0) + %1").arg(contarTentativa ? 1 : 0);
    if (resolvido) sets += QStringLiteral(", RESOLVIDO_EM = LOCALTIMESTAMP");
    if (!xml.isEmpty()) sets += QStringLiteral(", XML = :X");
    if (!xmlEvento.isEmpty()) sets += QStringLiteral(", XML_EVENTO = :XE");
    bool mudou = false;
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, QStringLiteral("UPDATE DFE_NUMERO_PENDENTE SET %1 WHERE CODIGO = :C AND SITUACAO = 'P'").arg(sets), &tr);
        q.Param("S").ComoTexto(situacao);
        q.Param("MOT").ComoTexto(motivo.left(500));
        if (!xml.isEmpty()) q.Param("X").ComoTexto(xml);
        if (!xmlEvento.isEmpty()) q.Param("XE").ComoTexto(xmlEvento);
        q.Param("C").ComoInteiro(codigo);
        q.Executar();
        mudou = q.RegistrosAfetados() == 1;
    });
    return mudou;
}
