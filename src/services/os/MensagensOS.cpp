#include "services/os/MensagensOS.h"

#include "platform/base/Excecao.h"
#include "platform/db/Transacao.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/BancoOS.h"
#include "services/os/TiposOS.h"

using namespace BancoOS;

namespace {
QString SoDigitos(const QString& s) {
    QString r;
    for (const QChar c : s)
        if (c.isDigit() && c.unicode() < 128) r += c;
    return r;
}

void Trocar(QString& texto, const char* marca, const QString& valor) {
    texto.replace(QLatin1String(marca), valor, Qt::CaseInsensitive);
}
}  // namespace

QString TOSController::MontarMensagemOS(TDados& d, int aOS, const QString& aEvento) {
    QString texto;
    try {
        TConsulta t = Ler(d, QStringLiteral("select TEXTO from OS_MSG_TEMPLATE where EVENTO = :E and coalesce(ATIVO, 'S') = 'S'"),
                          {{"E", aEvento}});
        if (t.Vazia()) return {};
        texto = t.Campo(0).ComoTexto();
    } catch (const std::exception&) {
        return {};
    }
    TConsulta m = Ler(d,
                      QStringLiteral("select M.NOME, coalesce(M.TOTAL_GERAL, 0) TOTAL, M.DATA_EMISSAO, M.PREVISAO_ENTREGA, "
                                     "M.DESCRICAO, M.MARCA, M.MODELO, coalesce(T.VALIDADE_ORCAMENTO_DIAS, 30) VDIAS from OS_MASTER "
                                     "M left join OS_TIPO T on T.CODIGO = coalesce(M.FK_OS_TIPO, 1) where M.CODIGO = :OS"),
                      {{"OS", aOS}});
    if (m.Vazia()) return {};
    const QString empresa = [&] {
        TConsulta e = Ler(d, QStringLiteral("select FANTASIA, RAZAO from EMPRESA where CODIGO = :E"), {{"E", d.idEmpresa}});
        if (e.Vazia()) return QString();
        const QString f = e.Campo(0).ComoTexto().trimmed();
        return f.isEmpty() ? e.Campo(1).ComoTexto().trimmed() : f;
    }();
    QString objeto = (m.Campo(4).ComoTexto().trimmed() + QLatin1Char(' ') + m.Campo(5).ComoTexto().trimmed() + QLatin1Char(' ') +
                      m.Campo(6).ComoTexto().trimmed())
                         .trimmed();
    if (objeto.isEmpty()) objeto = QString::fromUtf8("seu serviço");
    const QVariant previsao = m.Campo(3).Valor();
    Trocar(texto, "{CLIENTE}", m.Campo(0).ComoTexto().trimmed());
    Trocar(texto, "{OS}", QString::number(aOS));
    Trocar(texto, "{TOTAL}", MoedaComMilhar(m.Campo(1).ComoDecimal()));
    Trocar(texto, "{EMPRESA}", empresa);
    Trocar(texto, "{OBJETO}", objeto);
    Trocar(texto, "{PREVISAO}", previsao.isNull() ? QStringLiteral("a combinar") : previsao.toDate().toString(QStringLiteral("dd/MM/yyyy")));
    Trocar(texto, "{VALIDADE}",
           m.Campo(2).Valor().toDate().addDays(m.Campo(7).ComoInteiro()).toString(QStringLiteral("dd/MM/yyyy")));
    return texto;
}

QString TOSController::TelefoneClienteOS(TDados& d, int aOS) {
    TConsulta q = Ler(d,
                      QStringLiteral("select M.FONE1, P.CELULAR1, P.CELULAR2, P.FONE1 PFONE1, P.FONE2 PFONE2 from OS_MASTER M "
                                     "left join PESSOA P on P.CODIGO = M.FK_CLIENTE where M.CODIGO = :OS"),
                      {{"OS", aOS}});
    if (q.Vazia()) return {};
    for (int i = 0; i < 5; ++i) {
        const QString digitos = SoDigitos(q.Campo(i).ComoTexto());
        if (digitos.size() >= 10) return digitos;
    }
    return {};
}

QList<TModeloMsgOS> ModelosMsgOS(TDados& d, bool soAtivos) {
    TConsulta q = Ler(d, QStringLiteral("select CODIGO, EVENTO, coalesce(DESCRICAO, EVENTO), TEXTO, ATIVO from OS_MSG_TEMPLATE") +
                             (soAtivos ? QStringLiteral(" where coalesce(ATIVO, 'S') = 'S'") : QString()) +
                             QStringLiteral(" order by CODIGO"));
    QList<TModeloMsgOS> r;
    for (; !q.Eof(); q.Proximo())
        r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(), q.Campo(3).ComoTexto(),
                  q.Campo(4).ComoTexto().trimmed()});
    return r;
}

std::unique_ptr<TConsulta> ListarModelosMsgOS(TDados& d) {
    auto q = std::make_unique<TConsulta>(d.Conexao, QStringLiteral("select * from OS_MSG_TEMPLATE order by CODIGO"));
    q->Abrir();
    return q;
}

QString AtivoDigitadoMsgOS(const QString& digitado, QString& oErro) {
    const QString letra = LetraDigitadaOS(digitado, {QStringLiteral("S"), QStringLiteral("N"), QStringLiteral("N")},
                                          {QStringLiteral("Sim"), QString::fromUtf8("Não"), QStringLiteral("Nao")}, {}, oErro);
    if (!oErro.isEmpty()) oErro = QString::fromUtf8("Use Sim ou Não.");
    return letra;
}

QString TextoDoAtivoMsgOS(const QString& gravado) {
    if (gravado == QLatin1String("S")) return QStringLiteral("Sim");
    if (gravado == QLatin1String("N")) return QString::fromUtf8("Não");
    return gravado;
}

QString GravarModeloMsgOS(TDados& d, TModeloMsgOS& m) {
    if (m.Codigo <= 0) return QStringLiteral("Modelo nao encontrado.");
    m.Evento = m.Evento.trimmed();
    m.Descricao = m.Descricao.trimmed();
    if (m.Evento.isEmpty()) return QStringLiteral("Informe o evento da mensagem.");
    if (m.Evento.size() > 20) return QStringLiteral("O evento passa de 20 caracteres.");
    if (m.Texto.trimmed().isEmpty())
        return QString::fromUtf8("O texto da mensagem não pode ficar vazio! Para desligar a oferta, desmarque o Ativo.");
    if (m.Texto.size() > 1000) return QString::fromUtf8("O texto passa de 1000 caracteres.");
    if (m.Descricao.size() > 60) return QString::fromUtf8("A descrição passa de 60 caracteres.");
    if (m.Ativo.size() > 1) return QString::fromUtf8("Use Sim ou Não.");
    try {
        EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
            Executar(d,
                     QStringLiteral("update OS_MSG_TEMPLATE set EVENTO = :E, DESCRICAO = :D, TEXTO = :T, ATIVO = :A where CODIGO = :C"),
                     {{"E", m.Evento}, {"D", m.Descricao}, {"T", m.Texto}, {"A", TextoOuNulo(m.Ativo)}, {"C", m.Codigo}}, &tr);
        });
    } catch (const std::exception& e) {
        return QStringLiteral("Falha ao gravar o modelo: ") + MensagemDaExcecao(e);
    }
    return {};
}

void RegistrarWhatsOS(TDados& d, int os, const QString& evento, const QString& numero) {
    EmTransacaoPropria(d.Conexao, [&](TTransacao& tr) {
        const int codigo = d.Numerador(QStringLiteral("OS_EVENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("insert into OS_EVENTO (CODIGO, FK_OS, DATA_HORA, FK_USUARIO, TIPO, DESCRICAO) values (:C, :OS, "
                                "current_timestamp, :U, 'WHATSAPP', :D)"),
                 {{"C", codigo},
                  {"OS", os},
                  {"U", d.idUsuario},
                  {"D", (QStringLiteral("Mensagem ao cliente (") + evento + QStringLiteral(") pelo Falador no número ") + numero).left(300)}},
                 &tr);
    });
}

QString NomeDaEmpresaOS(TDados& d) {
    return TextoDe(Valor(d, QStringLiteral("select RAZAO from EMPRESA where CODIGO = :E"), {{"E", d.idEmpresa}}, QString()));
}
