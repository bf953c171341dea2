#pragma once
// Small pieces the members of the report dialogs are written with.
#include "reports/dialogos/DialogosDeRelatorio.h"

inline TColunaRel Col(const QString& titulo, const QString& campo, char alin = 'E', const QString& formato = {},
                      bool totalizar = false) {
    return TColunaRel{titulo, campo, alin, formato, totalizar};
}
inline TColunaRel Moeda(const QString& titulo, const QString& campo, bool totalizar = true) {
    return Col(titulo, campo, 'D', QStringLiteral("moeda"), totalizar);
}

inline TCampoRel Consulta(TTipoCampoRel tipo, const QString& nome, const QString& rotulo, const QString& todos) {
    return TCampoRel{tipo, nome, rotulo, todos, {}, {}};
}
inline TCampoRel Lista(const QString& nome, const QString& rotulo, const QStringList& itens) {
    return TCampoRel{TTipoCampoRel::Lista, nome, rotulo, {}, itens, {}};
}
inline TCampoRel EmpresaRel() {
    return Consulta(TTipoCampoRel::Empresa, QStringLiteral("cbEmpresa"), QStringLiteral("Empresa"),
                    QStringLiteral("<todas as empresas>"));
}

// The conditions of the chosen filters, each with its value bound: a
// look-up on its "all" row adds nothing.
struct TFiltroRel {
    QString texto;
    TParamsRel params;
    void Se(int codigo, const QString& condicao, const QString& parametro) {
        if (codigo == 0) return;
        texto += condicao;
        params.append({parametro, codigo});
    }
};

// Every marker of the base text replaced (a marker left is an SQL comment).
inline QString Marcar(QString base, const QString& marcador, const QString& texto) {
    return base.replace(marcador, texto);
}

// The layouts named get these save formats instead of the plain PDF.
inline void Exportacoes(QHash<QString, TLayoutRel>& l, const QStringList& modelos, const QList<TFormatoExportacao>& formatos) {
    for (const QString& m : modelos) l[m].exportacoes = formatos;
}
inline const QList<TFormatoExportacao> kPdfEPlanilha = {TFormatoExportacao::PDF, TFormatoExportacao::Planilha};

inline TParamsRel Datas(const QString& p1, const QDate& d1, const QString& p2, const QDate& d2) {
    return {{p1, d1}, {p2, d2}};
}

// A dialog whose request is made from the dialog and the user's choices alone
// (the dialog is looked up again by its item, so the member's own fields count).
inline TDialogoRel DialogoDeEscolhas(const QString& item, const QString& objeto, const QString& titulo,
                                     const QString& explicacao, const QList<TCampoRel>& campos,
                                     std::function<TPedidoRel(const TDialogoRel&, const TEscolhasRel&)> montar) {
    TDialogoRel d;
    d.item = item;
    d.objeto = objeto;
    d.titulo = titulo;
    d.explicacao = explicacao;
    d.campos = campos;
    d.montar = [montar, item](TConexao&, const TEscolhasRel& e) { return montar(*DialogoDoItem(item), e); };
    return d;
}
