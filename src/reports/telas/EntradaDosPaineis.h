#pragma once
// The panels' entrance: the cards rise in one after another (45 ms apart),
// the bars grow and the lines draw themselves. It runs only with motion
// allowed and the page on screen, and the class "anim" comes off once the
// last one has ended. The drawing itself is the final state (the animations
// only start from elsewhere), so a printed page, or one that never paints,
// shows it as it stands.
#include <QString>

inline QString ComEntradaDosPaineis(QString pagina) {
    static const QString css = QStringLiteral(
        "@keyframes sobe{from{opacity:0;transform:translateY(14px)}}@keyframes cresce{from{transform:scaleY(0)}}"
        "@keyframes enche{from{transform:scaleX(0)}}@keyframes traca{from{stroke-dashoffset:1}}"
        ".anim .card,.anim .kpi{animation:sobe .45s ease-out both;animation-delay:var(--atraso,0s)}"
        ".anim rect.barra{transform-box:fill-box;transform-origin:50% 100%;animation:cresce .6s ease-out both}"
        ".anim div.barra i{transform-origin:0 50%;animation:enche .6s ease-out both}"
        ".anim polyline,.anim path.linha-ticket{stroke-dasharray:1;animation:traca .9s ease-out both}"
        "@media print{.anim *{animation:none!important}}</style>");
    static const QString js = QStringLiteral(
        "<script>(function(){if(window.matchMedia&&window.matchMedia(\"(prefers-reduced-motion: reduce)\").matches)return;"
        "if(document.visibilityState!==\"visible\")return;var r=document.documentElement,n=0;"
        "[].forEach.call(document.querySelectorAll(\".card,.kpi\"),function(e){e.style.setProperty(\"--atraso\",(45*n++)+\"ms\")});"
        "[].forEach.call(document.querySelectorAll(\"polyline,path.linha-ticket\"),function(e){e.setAttribute(\"pathLength\",\"1\")});"
        "r.classList.add(\"anim\");setTimeout(function(){r.classList.remove(\"anim\");"
        "[].forEach.call(document.querySelectorAll(\"[pathLength]\"),function(e){e.removeAttribute(\"pathLength\")})},45*n+1000)})()"
        "</script></body>");
    pagina.replace(pagina.indexOf(QLatin1String("</style>")), 8, css);
    pagina.replace(pagina.lastIndexOf(QLatin1String("</body>")), 7, js);
    return pagina;
}
